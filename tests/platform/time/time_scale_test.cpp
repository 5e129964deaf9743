#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class Clocked : public Component {
    DG_COMPONENT(Clocked)
public:
    int steps = 0;
    int64_t resumedAt = -1;  // the frame the wait ended on

    void FixedUpdate() override { ++steps; }
    Routine WaitThenMark(float seconds) {
        co_await Wait(seconds);
        resumedAt = time().frameCount;
    }
};

struct TimeScaleFixture : ::testing::Test {
    TimeScaleFixture() {
        engine.RegisterScene("T", nullptr);
        engine.LoadScene(0);
        host = &engine.ActiveScene()->CreateObject("host").AddComponent<Clocked>();
    }
    Time& time() { return engine.ActiveScene()->time(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(FRAME);
    }
    Engine engine;
    Clocked* host = nullptr;
};

TEST_F(TimeScaleFixture, SlowTimeScalesFrameTimeStepsAndWaitsButNotRealTimeOrDelays) {
    time().timeScale = 0.25f;
    host->StartRoutine(host->WaitThenMark(0.25f));
    int64_t delayRanAt = -1;
    engine.ActiveScene()->delays().After(500, [&] { delayRanAt = time().frameCount; });
    Frames(60);  // one real second

    EXPECT_FLOAT_EQ(time().deltaTime, FRAME * 0.25f);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime, FRAME);
    EXPECT_NEAR(time().timeSinceLevelLoad, 0.25, 1e-5);
    EXPECT_NEAR(time().unscaledTimeSinceLevelLoad, 1.0, 1e-5);
    EXPECT_EQ(host->steps, 12);      // 0.25 s of 0.02 s steps, each step as long as ever
    EXPECT_EQ(host->resumedAt, 60);  // a quarter second of game time took a whole second
    EXPECT_EQ(delayRanAt, 30);       // delays keep real frame time

    time().timeScale = 1.0f;  // and back: the next frame is a whole one again
    Frames(1);
    EXPECT_FLOAT_EQ(time().deltaTime, FRAME);
}

TEST_F(TimeScaleFixture, AScaleOutOfRangeNeitherRunsTimeBackNorRunsAway) {
    const struct {
        float scale;
        float effective;
    } cases[] = {
        {0.0f, 0.0f},
        {-2.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), Time::MAX_TIME_SCALE},
        {1e9f, Time::MAX_TIME_SCALE},
    };
    for (const auto& c : cases) {
        time().timeScale = c.scale;
        const double before = time().timeSinceLevelLoad;
        Frames(1);
        EXPECT_FLOAT_EQ(time().deltaTime, FRAME * c.effective) << "scale " << c.scale;
        EXPECT_GE(time().timeSinceLevelLoad, before) << "scale " << c.scale;
        EXPECT_TRUE(std::isfinite(time().timeSinceLevelLoad)) << "scale " << c.scale;
    }
}

TEST_F(TimeScaleFixture, ANewSceneRunsAtNormalSpeed) {
    time().timeScale = 0.3f;
    Frames(2);
    engine.LoadScene(0);
    Frames(2);  // the switch comes at the end of a frame; the next one runs the new scene
    ASSERT_EQ(engine.ActiveScene()->FindObjectOfType<Clocked>(), nullptr);
    EXPECT_FLOAT_EQ(time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time().deltaTime, FRAME);
}

}  // namespace
}  // namespace dg
