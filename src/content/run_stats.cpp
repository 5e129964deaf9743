/*
 * Gathers figures about a run by polling the game's systems after each frame's updates. The small
 * getters read the live values, with a fallback when a system is absent, and LateUpdate folds them
 * into peaks, first-time marks, per-minute rows and a shot count. Times come from the wave
 * manager's clock, not from a timer kept here.
 */
#include "content/run_stats.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "content/layers.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/wave_manager.h"
#include "meta/currency_system.h"
#include "platform/math/plane.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_system.h"
#include "ship/main_module.h"
#include "stage/stage_manager.h"
#include "weapons/bullet_system.h"

namespace dg {

namespace {
// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 4,
// 6, 9 gives 6.
int Median(std::vector<int> samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}
}  // namespace

void RunStats::Start() {
    bullets_ = scene().FindObjectOfType<BulletSystem>();
    mobs_ = scene().FindObjectOfType<MobMovingSystem>();
}

void RunStats::LateUpdate() {
    peakModules_ = std::max(peakModules_, ModulesNow());
    if (Started() && !GameOver()) {
        const float now = SecondsSurvived();
        const int alive = MobsAlive();
        peakMobs_ = std::max(peakMobs_, alive);
        // A negative time means "not seen yet", so each mark is written once.
        if (firstMob_ < 0.0f && alive > 0) firstMob_ = now;
        if (firstKill_ < 0.0f && Kills() > 0) firstKill_ = now;
        if (firstLevel_ < 0.0f && Level() > 1) firstLevel_ = now;
        // Loops to catch up after a long frame: with the next sample due at 4, a clock at 6.2 adds
        // three equal samples and leaves 7 as the next.
        while (now >= nextSample_) {
            onScreenSamples_.push_back(MobsOnScreen());
            nextSample_ += 1.0f;
        }
        // The row count sets the next boundary: with two rows stored, the third is due at 180
        // seconds. The samples are taken first, so one due in this same frame still enters the
        // minute's median.
        while (now >= 60.0f * static_cast<float>(modulesByMinute_.size() + 1)) {
            modulesByMinute_.push_back(ModulesNow());
            levelByMinute_.push_back(Level());
            onScreenByMinute_.push_back(Median(onScreenSamples_));
            onScreenSamples_.clear();
        }
    }
    // A record that went from free to flying since the last look is one shot; only the
    // player's records count (mobs shoot through the same system).
    if (BulletSystem* bullets = bullets_.get()) {
        const int records = bullets->Capacity();
        // New records start as free, so one already flying when first seen counts as a shot.
        inFlight_.resize(static_cast<size_t>(records), false);
        for (int i = 0; i < records; ++i) {
            const bool flying = bullets->Flying(i);
            const auto at = static_cast<size_t>(i);
            if (flying && !inFlight_[at] && bullets->LayerOf(i) == GameLayers::PLAYER_BULLETS)
                ++shots_;
            // Updated for every layer, so the flag follows the record whoever fired it.
            inFlight_[at] = flying;
        }
    }
}

int RunStats::ModulesNow() const {
    const MainModule* main = player.get();
    if (!main || main->State() == BaseModule::ModuleState::Destroyed) return 0;
    return static_cast<int>(main->Modules().size());
}

int RunStats::MobsAlive() const {
    const MobMovingSystem* mobs = mobs_.get();
    if (!mobs) return 0;
    int alive = 0;
    for (const MobData& mob : mobs->Mobs()) {
        if (mob.mobHandler && mob.mobObject && !mob.mobHandler->idle &&
            mob.mobObject->ActiveInHierarchy())
            ++alive;
    }
    return alive;
}

int RunStats::MobsOnScreen() const {
    const MobMovingSystem* mobs = mobs_.get();
    const Camera* camera = Camera::Main(scene());
    if (!mobs || !camera) return 0;
    const std::array<Plane, 6> planes = camera->CalculateFrustumPlanes();
    int seen = 0;
    for (const MobData& mob : mobs->Mobs()) {
        if (!mob.mobHandler || !mob.mobObject || mob.mobHandler->idle ||
            !mob.mobObject->ActiveInHierarchy())
            continue;
        const Vector3 at = mob.mobTransform->Position();
        // Tests the mob's position only, not its size; a point exactly on a plane counts as seen.
        if (std::all_of(planes.begin(), planes.end(),
                        [at](const Plane& plane) { return plane.GetDistanceToPoint(at) >= 0.0f; }))
            ++seen;
    }
    return seen;
}

int RunStats::Level() const {
    // The experience system counts from 0 and this from 1, so the first level-up reads as 2.
    return experience ? experience->Level() + 1 : 1;
}

int RunStats::CoinsEarned() const {
    return currency ? currency->GetMoneySession() : 0;
}

float RunStats::SecondsSurvived() const {
    return waves ? waves->GetTime() : 0.0f;
}

int RunStats::Kills() const {
    return stage ? stage->DestroyedMobs() : 0;
}

bool RunStats::GameOver() const {
    return stage && stage->State() == StageManager::StageState::Over;
}

bool RunStats::Started() const {
    return waves && waves->Active();
}

}  // namespace dg
