/*
 * Orbs announced by the collect system come in through ExperienceCollected, which passes their
 * value to AddExperience; other code, such as the magnet bonus, calls AddExperience directly. Each
 * gain is scaled by multiplier_, which follows the connected experience module: read on
 * connection, replaced on upgrade and back to 1 on removal.
 */
#include "progression/experience_system.h"

#include "interface/global_ui.h"
#include "interface/level_panel_ui.h"
#include "platform/scene/scene.h"
#include "progression/experience_object.h"
#include "progression/ship_collect_system.h"
#include "services/sound_service.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "stats/experience_module.h"

namespace dg {

void ExperienceSystem::Awake() {
    multiplier_ = 1.0f;
    if (MainModule* main = GetComponent<MainModule>()) {
        ListenToCraft(*main, *this, &ExperienceSystem::ModuleConnected,
                      &ExperienceSystem::ModuleDisconnected);
    }
}

void ExperienceSystem::Start() {
    if (auto* collect = GetComponent<ShipCollectSystem>()) {
        Ref<ExperienceSystem> self(this);
        collect->OnObjectCollected.Add([self](WorldObject* o) {
            if (auto* me = self.get()) me->ExperienceCollected(o);
        });
    }
}

void ExperienceSystem::AddExperience(float experience) {
    currentExperience_ = currentExperience_ + multiplier_ * experience;
    // At most one level per call: with 8 of 10 gathered, a gain of 25 still raises a single level
    // and leaves 0. While the threshold is 0 even the smallest gain is a level, so the run has to
    // set it before the first orb arrives.
    if (currentExperience_ >= experienceForLevel_) {
        // Cleared before the event, so listeners already see the new level's state and may set the
        // next threshold from inside it.
        currentExperience_ = 0.0f;
        ++currentLevel_;
        OnLevelReached.Invoke(currentLevel_);
    }
    // After the listeners, so a level-up shows an empty bar against the new threshold.
    if (GlobalUI* ui = scene().Service<GlobalUI>()) {
        if (LevelPanelUI* panel = ui->levelPanelUi.get())
            panel->SetExperience(currentExperience_, experienceForLevel_);
    }
}

void ExperienceSystem::ExperienceCollected(WorldObject* worldObject) {
    if (auto* orb = dynamic_cast<ExperienceObject*>(worldObject)) {
        SoundService::Play(scene(), SoundClips::ORB, 0.5f);
        AddExperience(orb->Experience());
    }
}

void ExperienceSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    auto* booster = dynamic_cast<ExperienceModule*>(module);
    if (!booster) return;
    // The listener below reports upgrades, so the module's present value is read here.
    multiplier_ = booster->ExperienceMultiplier();
    ListenToUnit(booster->gameObject(), *this,
                 [](auto& self, std::span<const float> ps) { self.ExperienceModuleUpgrade(ps); });
}

void ExperienceSystem::ModuleDisconnected(BaseModule* module) {
    if (dynamic_cast<ExperienceModule*>(module)) multiplier_ = 1.0f;
}

void ExperienceSystem::ExperienceModuleUpgrade(std::span<const float> upgradeParams) {
    // The parameter replaces the old multiplier: going from 1.2 to 1.5 leaves 1.5, not 1.8.
    multiplier_ = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

}  // namespace dg
