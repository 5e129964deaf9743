#pragma once

#include "platform/scene/component.h"

namespace dg {

class Prefab;
class Transform;

// A tester's helper: puts another opponent's craft or a pack of free modules into the run.
// While enabled (the program's debug keys, off unless asked for) F9 spawns a craft and F10 a
// pack.
class DebugSpawner : public Component {
    DG_COMPONENT(DebugSpawner)
public:
    const Prefab* pack = nullptr;
    const Prefab* bot = nullptr;
    Transform* pointPack = nullptr;
    Transform* pointBot = nullptr;

    void Update() override;
    void SpawnBot();
    void SpawnPack();
};

}  // namespace dg
