#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/transform.h"

namespace dg {

// Scatters bonuses on a circle around the player during a run, one every `_creationTimer` plus
// up to `_deltaTimer` seconds of unpaused time. A scene object of its own.
class BonusGenerator : public Component {
    DG_COMPONENT(BonusGenerator)
public:
    // Authored.
    float _creationRange = 12.0f;
    float _creationTimer = 20.0f;
    float _deltaTimer = 10.0f;
    Ref<Transform> _playerTransform;
    std::vector<const Prefab*> _bonuses;  // an empty slot delays the spawn to a later frame

    void StartGenerating();
    // A boss fight stops the generator; the timer keeps its value.
    void SetPause(bool pause) { _generating = !pause; }
    void Update() override;

    bool Generating() const { return _generating; }
    float Timer() const { return _timer; }

private:
    void ResetTimer();

    float _timer = 0.0f;
    bool _generating = false;
};

}  // namespace dg
