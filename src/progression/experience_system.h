#pragma once

#include <cstdint>
#include <span>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class WorldObject;

// Counts the experience the player's craft gathers in one run and turns it into levels: each
// time the gathered experience reaches the threshold the level rises by one (the surplus is
// dropped) and OnLevelReached reports the new level. A connected experience module scales
// every gain. Sits on the main module's object beside the collect system.
class ExperienceSystem : public Component {
    DG_COMPONENT(ExperienceSystem)
public:
    Event<int32_t> OnLevelReached;

    int32_t Level() const { return currentLevel_; }
    float CurrentExperience() const { return currentExperience_; }
    float ExperienceForLevel() const { return experienceForLevel_; }
    float Multiplier() const { return multiplier_; }

    void Awake() override;
    void Start() override;

    void AddExperience(float experience);
    void ExperienceCollected(WorldObject* worldObject);
    void SetExperienceForLevel(float experience) { experienceForLevel_ = experience; }
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void ExperienceModuleUpgrade(std::span<const float> upgradeParams);

private:
    float experienceForLevel_ = 0.0f;  // 0 until the run sets it from the level curve
    float currentExperience_ = 0.0f;
    int32_t currentLevel_ = 0;
    float multiplier_ = 1.0f;
};

}  // namespace dg
