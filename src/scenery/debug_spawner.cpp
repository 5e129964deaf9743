/*
 * Polls two keys each frame and instantiates the matching prefab at its point's current position;
 * a spawn whose prefab or point is unassigned does nothing.
 */
#include "scenery/debug_spawner.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace dg {

void DebugSpawner::Update() {
    const Input& input = engine().input();
    if (input.KeyPressed(Key::F9)) SpawnBot();
    if (input.KeyPressed(Key::F10)) SpawnPack();
}

void DebugSpawner::SpawnBot() {
    if (bot && pointBot) scene().Instantiate(*bot, pointBot->Position());
}

void DebugSpawner::SpawnPack() {
    if (pack && pointPack) scene().Instantiate(*pack, pointPack->Position());
}

}  // namespace dg
