#pragma once

#include "platform/scene/component.h"

namespace dg {

// Sends a scene opened on its own on to the game: one frame after it starts, loads the scene
// with build index 1.
class BootSceneResender : public Component {
    DG_COMPONENT(BootSceneResender)
public:
    static constexpr int GAME_SCENE_INDEX = 1;

    void Start() override;

private:
    Routine Resend();
};

}  // namespace dg
