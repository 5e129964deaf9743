#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "content/game_scenes.h"
#include "interface/global_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pointer.h"

namespace dg {

// The real game from its boot scene, played as a person would: frames of 1/60 s and taps on
// the interface's widgets. A test sets the engine up (coins in the store, a seed, a recorder)
// and then calls Boot, which lands on the main menu.
struct MenuGame {
    static constexpr float FRAME = 1.0f / 60.0f;

    void Boot() {
        GameSceneOptions options;
        options.assetDir = DRIFTGRID_ASSET_DIR;
        RegisterGameScenes(engine, std::move(options));
        engine.LoadScene(BOOT_SCENE_NAME);
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    GlobalUI& Ui() { return *scene().FindObjectOfType<GlobalUI>(); }

    // A widget by its path of names below the interface holder ("MenuPanel/Box/PlayButton").
    GameObject& Find(const std::string& path) {
        Transform* t = &Ui().transform();
        for (size_t start = 0; t && start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // A press and release at the middle of the widget, the way a finger does it: true when the
    // interface took the press (the joystick never sees it).
    bool Tap(GameObject& widget) {
        const Vector2 at = widget.GetComponent<RectTransform>()->CanvasRect().Center();
        const bool taken = pointer.Press(scene(), at, {});
        pointer.Release(scene(), at, {});
        Frames(2);
        return taken;
    }
    bool Tap(const std::string& path) { return Tap(Find(path)); }

    Engine engine;
    UiPointer pointer;
};

}  // namespace dg
