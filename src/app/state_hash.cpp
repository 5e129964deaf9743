/*
 * Reduces a running scene to one 64-bit number, so that two runs can be compared at equal moments.
 * HashGameState walks the scene in a fixed sequence of kinds and feeds each value to a Hasher;
 * StateHashTrail::Sample decides on which frames that happens and keeps the results. Order counts
 * in the hash, so runs match only if the scene lists its objects in the same order.
 */
#include "app/state_hash.h"

#include <fmt/core.h>

#include <bit>
#include <cstring>
#include <string_view>

#include "content/run_stats.h"
#include "enemies/boss_bullet.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_object.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "weapons/bullet_system.h"

namespace dg {

namespace {

// FNV-1a, 64 bits: simple, fast enough for a few thousand values every ten seconds.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // Xor before multiply is what makes it the 1a variant; swapping the two changes the
            // hashes.
            value_ ^= p[i];
            value_ *= 1099511628211ull;
        }
    }
    // Integers widen to eight bytes first, so a value's declared width does not matter.
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    // -0 and 0 are one state.
    void Float(float v) { Int(std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v)); }
    void Point(Vector3 p) {
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }
    void Text(std::string_view s) {
        // The length goes first, so "ab" then "c" differs from "a" then "bc".
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

bool Active(const Component& c) {
    return c.gameObject().ActiveInHierarchy();
}

}  // namespace

uint64_t HashGameState(Scene& scene) {
    Hasher h;
    if (const RunStats* stats = scene.FindObjectOfType<RunStats>()) {
        h.Int(stats->Level());
        h.Int(stats->CoinsEarned());
        h.Int(stats->Kills());
        h.Float(stats->SecondsSurvived());
    }
    for (MainModule* main : scene.FindObjectsOfType<MainModule>()) {
        h.Int(static_cast<int64_t>(main->State()));
        h.Int(main->Health());
        h.Point(main->transform().Position());
        for (const ShipModule& cell : main->Modules()) {
            h.Int(cell.x);
            h.Int(cell.y);
            h.Int(cell.z);
            const BaseModule* module = cell.module.get();
            // An empty cell has already added its coordinates, so the layout counts even without a
            // module.
            if (!module) continue;
            h.Text(module->gameObject().Name());
            h.Int(module->Health());
            h.Point(module->transform().Position());
        }
    }
    if (MobMovingSystem* mobs = scene.FindObjectOfType<MobMovingSystem>()) {
        for (const MobData& mob : mobs->Mobs()) {
            // Idle or inactive mobs are skipped, so what they still hold cannot tell two runs
            // apart.
            if (!mob.mobHandler || mob.mobHandler->idle || !mob.mobObject ||
                !mob.mobObject->ActiveInHierarchy())
                continue;
            h.Int(mob.mobIndex);
            h.Float(mob.mobHandler->CurrentHealth());
            h.Point(mob.mobTransform->Position());
        }
    }
    if (BulletSystem* bullets = scene.FindObjectOfType<BulletSystem>()) {
        for (int i = 0; i < bullets->Capacity(); ++i) {
            if (!bullets->Flying(i)) continue;
            // The slot number is hashed too: equal shots in different slots count as different
            // states.
            h.Int(i);
            h.Point(bullets->PositionOf(i));
        }
    }
    for (BossBullet* shot : scene.FindObjectsOfType<BossBullet>()) {
        if (Active(*shot)) h.Point(shot->transform().Position());
    }
    for (ExperienceObject* orb : scene.FindObjectsOfType<ExperienceObject>()) {
        if (!Active(*orb)) continue;
        h.Float(orb->Experience());
        h.Point(orb->transform().Position());
    }
    return h.Value();
}

std::string HashText(uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

bool StateHashTrail::Sample(int64_t frames, Scene* scene) {
    if (frames <= 0 || frames % HASH_PERIOD_FRAMES != 0) return false;
    const auto due = static_cast<size_t>(frames / HASH_PERIOD_FRAMES);
    // One mark per period: at frame 1200 due is 2, so a second call there finds two marks and
    // takes none.
    if (marks_.size() >= due) return false;
    // Without a scene the mark holds hash 0, which keeps the count in step with the periods.
    marks_.push_back({static_cast<double>(frames) / 60.0, scene ? HashGameState(*scene) : 0});
    return true;
}

}  // namespace dg
