#include "content/run_stats.h"

#include <algorithm>

#include "content/layers.h"
#include "enemies/wave_manager.h"
#include "meta/currency_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_system.h"
#include "stage/stage_manager.h"
#include "ship/main_module.h"
#include "weapons/bullet_system.h"

namespace dg {

void RunStats::Start() {
    bullets_ = scene().FindObjectOfType<BulletSystem>();
}

void RunStats::LateUpdate() {
    peakModules_ = std::max(peakModules_, ModulesNow());
    // A record that went from free to flying since the last look is one shot; only the
    // player's records count (mobs shoot through the same system).
    if (BulletSystem* bullets = bullets_.get()) {
        const std::vector<BulletData>& records = bullets->Bullets();
        inFlight_.resize(records.size(), false);
        for (size_t i = 0; i < records.size(); ++i) {
            const BulletHandler* handler = records[i].BulletHandler.get();
            const bool flying = handler && !handler->Destroyed;
            if (flying && !inFlight_[i] &&
                handler->gameObject().Layer() == GameLayers::kPlayerBullets) {
                ++shots_;
            }
            inFlight_[i] = flying;
        }
    }
}

int RunStats::ModulesNow() const {
    const MainModule* main = player.get();
    if (!main || main->State() == BaseModule::ModuleState::Destroyed) return 0;
    return static_cast<int>(main->Modules().size());
}

int RunStats::Level() const {
    return experience ? experience->Level() + 1 : 1;
}

int RunStats::CoinsEarned() const {
    return currency ? currency->GetMoneySession() : 0;
}

float RunStats::SecondsSurvived() const {
    return waves ? waves->GetTime() : 0.0f;
}

int RunStats::Kills() const { return stage ? stage->DestroyedMobs() : 0; }

bool RunStats::GameOver() const {
    return stage && stage->State() == StageManager::StageState::Over;
}

bool RunStats::Started() const {
    return waves && waves->Active();
}

}  // namespace dg
