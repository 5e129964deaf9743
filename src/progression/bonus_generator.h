#pragma once

#include <vector>

#include "enemies/bonus_pause.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/transform.h"

namespace dg {

// Scatters bonuses on a circle around the player during a run, one every `_creationTimer` plus
// up to `_deltaTimer` seconds of unpaused time. A scene object of its own; it is the scene's
// BonusPause, through which a boss fight stops it.
class BonusGenerator : public Component, public BonusPause {
    DG_COMPONENT(BonusGenerator)
public:
    // Authored.
    float creationRange = 12.0f;
    float creationTimer = 20.0f;
    float deltaTimer = 10.0f;
    Ref<Transform> playerTransform;
    std::vector<const Prefab*> bonuses;  // an empty slot delays the spawn to a later frame

    void Awake() override;
    void OnDestroy() override;
    void StartGenerating();
    // A boss fight stops the generator; the timer keeps its value.
    void SetPause(bool pause) override { generating_ = !pause; }
    bool Generating() const { return generating_; }
    void Update() override;

    float Timer() const { return timer_; }

private:
    void ResetTimer();

    float timer_ = 0.0f;
    bool generating_ = false;
};

}  // namespace dg
