/*
 * Defers the scene load to a routine that first waits for the next frame.
 */
#include "stage/boot_scene_resender.h"

#include "platform/scene/engine.h"

namespace dg {

void BootSceneResender::Start() {
    StartRoutine(Resend());
}

Routine BootSceneResender::Resend() {
    co_await NextFrame();
    engine().LoadScene(GAME_SCENE_INDEX);
}

}  // namespace dg
