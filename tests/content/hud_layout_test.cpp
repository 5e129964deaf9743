/*
 * Builds the interface in a scene of its own and, without ticking a frame, checks where the boss
 * bar's boxes land on the reference canvas. The fixture keeps the built interface, Box turns an
 * object path into a canvas rectangle, and Overlap compares two of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ui_prefabs.h"
#include "interface/global_ui.h"
#include "platform/math/rect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace dg {
namespace {

// Strict comparisons let boxes share an edge: x spans 0 to 10 and 10 to 20 do not overlap, as 10 <
// 10 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// The HUD as the game builds it, its boxes read on the reference canvas (a 540 x 960 or a
// 1080 x 1920 window shows that canvas scaled as a whole).
struct Hud : ::testing::Test {
    Hud() {
        engine.RegisterScene("Hud", nullptr);
        engine.LoadScene(0);
        ui = &BuildInterface(*engine.ActiveScene()).ui;
    }
    Rect Box(const std::string& path) {
        Transform* t = &ui->gamePanel->transform();
        // For "A/B" start goes 0, 2, 4 and the loop ends past size 3; min turns find's npos into
        // the path's end. A name not found ends it early with t null.
        for (size_t start = 0; t && start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        // EXPECT rather than ASSERT, which cannot return from a function with a result. An object
        // without a RectTransform is not reported here.
        EXPECT_NE(t, nullptr) << path;
        const RectTransform* rect = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
        return rect ? rect->CanvasRect() : Rect{};
    }

    Engine engine;
    GlobalUI* ui = nullptr;
};

TEST_F(Hud, TheBossBarAndNameStayOnTheCanvasAndCoverNoOtherTopWidget) {
    const Rect canvas{0.0f, 0.0f, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    for (const char* boss :
         {"BossBar", "BossBar/BossNamePlate", "BossBar/BossNamePlate/BossName"}) {
        const Rect b = Box(boss);
        EXPECT_GT(b.width, 0.0f) << boss;
        EXPECT_GE(b.XMin(), canvas.XMin()) << boss;
        EXPECT_LE(b.XMax(), canvas.XMax()) << boss;
        EXPECT_LE(b.YMax(), canvas.YMax()) << boss;
        for (const char* other : {"LevelPanel", "Coins", "PauseButton"})
            EXPECT_FALSE(Overlap(b, Box(other))) << boss << " covers " << other;
    }
    // The name reads above its bar, not across it.
    EXPECT_GE(Box("BossBar/BossNamePlate").YMin(), Box("BossBar").YMax());
}

}  // namespace
}  // namespace dg
