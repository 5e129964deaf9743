// GameConfig, VibratorWrapper and TrashCollector.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/vibration.h"
#include "platform/store/settings_store.h"
#include "services/game_config.h"
#include "services/trash_collector.h"
#include "services/vibrator_wrapper.h"

namespace dg {
namespace {

struct GameFlagsTest : ::testing::Test {
    GameFlagsTest() {
        // The engine takes ownership of the recorder. The raw pointer is taken before the move,
        // which empties vib, and is good for as long as the engine keeps this vibrator.
        auto vib = std::make_unique<RecordingVibration>();
        vibration = vib.get();
        engine.SetVibration(std::move(vib));
        engine.RegisterScene("Flags", nullptr);
        engine.LoadScene("Flags");
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
    RecordingVibration* vibration = nullptr;
};

// Nothing stored counts as 1 and so as on; 0 and 2 both read as off, so the test is for equality
// with 1 and not for a nonzero value.
TEST_F(GameFlagsTest, VibrationIsOnExactlyWhenTheStoredValueIsOne) {
    for (const std::optional<int> stored : {std::optional<int>{}, std::optional<int>{1},
                                            std::optional<int>{0}, std::optional<int>{2}}) {
        // Clears the previous round's value, otherwise the case with nothing stored would not be
        // empty.
        engine.store().DeleteAll();
        if (stored) engine.store().SetInt("Vibration", *stored);
        // With 2 stored, 2 != 1 starts vibration on while off is expected, so a GameConfig that
        // never applied the stored value would fail.
        engine.SetVibrationEnabled(stored.value_or(1) != 1);  // start from the other state
        GameObject& go = scene().CreateObject("Config");
        go.AddComponent<GameConfig>();
        // Runs the new component's start now, so the flag can be checked before any tick.
        scene().FlushStarts();
        EXPECT_EQ(GameConfig::HasVibration(engine), stored.value_or(1) == 1) << stored.value_or(-1);
        // The old config has to be gone before the next round adds another.
        scene().Destroy(&go);
        engine.Tick(0.01f);
    }
}

TEST_F(GameFlagsTest, SettingVibrationPersistsItAndPauseIsAPlainFlag) {
    scene().CreateObject("Config").AddComponent<GameConfig>();
    GameConfig::SetVibration(engine, false);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine.store().GetInt("Vibration", -1), 0);
    GameConfig::SetVibration(engine, true);
    EXPECT_EQ(engine.store().GetInt("Vibration", -1), 1);
    GameConfig::SetPause(engine, true);
    EXPECT_TRUE(GameConfig::Pause(engine));
    GameConfig::SetPause(engine, false);
    EXPECT_FALSE(GameConfig::Pause(engine));
}

// A hit stop reads as a pause for its moment and then ends by itself, without undoing a
// pause someone set meanwhile (the pause menu opened on the hit).
TEST_F(GameFlagsTest, AHoldPausesForItsMomentAndLeavesThePauseFlagAlone) {
    // The longer hold wins: after 0.03 s the 0.05 s one still has 0.02 s left, though 0.01 s has
    // long passed. At 0.06 s it is over.
    GameConfig::SetPause(engine, false);
    GameConfig::HoldGame(engine, 0.05f);
    GameConfig::HoldGame(engine, 0.01f);  // a shorter one does not cut it short
    EXPECT_TRUE(GameConfig::Pause(engine));
    engine.Tick(0.03f);
    EXPECT_TRUE(GameConfig::Pause(engine));
    engine.Tick(0.03f);
    EXPECT_FALSE(GameConfig::Pause(engine));

    GameConfig::HoldGame(engine, 0.05f);
    // Set during the hold. Pause stays true after 0.1 s because the flag outlives the hold, and
    // clearing the flag then reads false at once because no hold is left.
    GameConfig::SetPause(engine, true);
    engine.Tick(0.1f);
    EXPECT_TRUE(GameConfig::Pause(engine));
    GameConfig::SetPause(engine, false);
    EXPECT_FALSE(GameConfig::Pause(engine));
}

TEST_F(GameFlagsTest, TheWrapperForwardsEveryCallToThePlatformVibrator) {
    const std::array<int64_t, 3> pattern{0, 100, 50};
    VibratorWrapper::Vibrate(engine);
    VibratorWrapper::Vibrate(engine, 70);
    VibratorWrapper::Vibrate(engine, pattern, 1);
    VibratorWrapper::Cancel(engine);
    EXPECT_TRUE(VibratorWrapper::HasVibrator());
    using K = RecordingVibration::Kind;
    // Asserts rather than expects, because the indexing below would run past the end of a shorter
    // list. HasVibrator is the fifth call but leaves no record.
    ASSERT_EQ(vibration->calls.size(), 4u);
    EXPECT_EQ(vibration->calls[0].kind, K::Default);
    EXPECT_EQ(vibration->calls[1].milliseconds, 70);
    EXPECT_EQ(vibration->calls[2].pattern, (std::vector<int64_t>{0, 100, 50}));
    EXPECT_EQ(vibration->calls[2].repeat, 1);
    EXPECT_EQ(vibration->calls[3].kind, K::Cancel);
}

TEST_F(GameFlagsTest, TrashIsGatheredInPlaceAndCleanedEvenWhenSomeWentEarlier) {
    TrashCollector& trash = scene().CreateObject("Trash").AddComponent<TrashCollector>();
    // Moved off the origin so that keeping an object in place takes work: junk at world x 2 needs
    // a local x of -3 under a parent at 5.
    trash.transform().SetPosition({5, 0, 0});
    std::vector<GameObject*> junk;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = scene().CreateObject("junk");
        o.transform().SetPosition({float(i), 1, 2});
        trash.Add(o);
        junk.push_back(&o);
    }
    EXPECT_EQ(junk[2]->transform().Parent(), &trash.transform());
    EXPECT_EQ(junk[2]->transform().Position(), Vector3(2, 1, 2));
    // Refs turn false when their object dies, whereas the raw pointers in junk would dangle and
    // could not be tested.
    Ref<GameObject> a(junk[0]), b(junk[1]), c(junk[2]);
    // Leaves the collector with an entry whose object is already gone when Clean runs.
    scene().Destroy(junk[1]);
    engine.Tick(0.01f);
    trash.Clean();
    // The list is empty as soon as Clean returns; the objects themselves are checked after another
    // tick.
    EXPECT_TRUE(trash.Objects().empty());
    engine.Tick(0.01f);
    EXPECT_FALSE(a || b || c);
}

TEST_F(GameFlagsTest, ReCreatingTheCollectorLeavesExactlyOne) {
    scene().CreateObject("Trash").AddComponent<TrashCollector>();
    TrashCollector& second = scene().CreateObject("Trash2").AddComponent<TrashCollector>();
    // The replaced collector is counted only after a tick, by which time its component has been
    // removed.
    engine.Tick(0.01f);
    EXPECT_EQ(scene().Service<TrashCollector>(), &second);
    EXPECT_EQ(scene().FindObjectsOfType<TrashCollector>().size(), 1u);
    engine.LoadScene("Flags");  // a reload: the old instance reads as none
    engine.Tick(0.01f);
    EXPECT_FALSE(scene().Service<TrashCollector>());
}

}  // namespace
}  // namespace dg
