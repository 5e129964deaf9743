#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class GameObject;
class MainModule;
class StageManager;
class Text;
class UpgradeSystem;

// What a new player is not told anywhere else, one line at a time near the bottom of the
// screen during the run: how to steer, that drifting modules join on touch, and what the
// glowing cells of a placement are. Each shows until it has been done once (the craft
// steered, a drifting module taken aboard, a card placed), and the store remembers it across
// runs. Built over the HUD when the scene starts.
class FirstRunHints : public Component {
    DG_COMPONENT(FirstRunHints)
public:
    enum Hint { Steer, Modules, Place, COUNT };
    static constexpr std::array<const char*, COUNT> KEYS = {"HintSteerDone", "HintModulesDone",
                                                            "HintPlaceDone"};
    static constexpr std::array<const char*, COUNT> TEXTS = {
        "Drag or use WASD to steer", "Touch drifting modules to take them aboard",
        "Tap a glowing cell \u2014 or \u2605 to raise a module"};

    Ref<StageManager> stage;
    Ref<MainModule> player;
    Ref<UpgradeSystem> upgrades;
    Ref<GameObject> parent;  // the HUD the line is drawn over

    void Start() override;
    void LateUpdate() override;

    bool Done(Hint hint) const;
    // The hint on screen now, or COUNT for none.
    Hint Showing() const { return showing_; }

private:
    void MarkDone(Hint hint);

    Ref<GameObject> panel_;
    Ref<Text> text_;
    Hint showing_ = COUNT;
    bool placed_ = false;  // a placement seen open, so its end is a card placed
};

}  // namespace dg
