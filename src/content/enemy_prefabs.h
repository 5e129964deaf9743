#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/balance.h"
#include "enemies/mob_kind.h"
#include "platform/scene/prefab.h"

namespace dg {

// The templates of the enemy side and its short-lived objects: every mob kind (found by
// prefab name, the names the chapter data uses), the mob handler, the experience orb, the
// death puff, the explosion, the popup text, the boss shot and the three bosses. Shapes are simple
// meshes. The handler's contact cadence and the orb's trigger come from `balance`.
class EnemyPrefabs {
public:
    explicit EnemyPrefabs(const Balance& balance);
    EnemyPrefabs(const EnemyPrefabs&) = delete;
    EnemyPrefabs& operator=(const EnemyPrefabs&) = delete;

    // A mob template by its prefab name; null when there is none.
    const Prefab* FindMob(std::string_view name) const;
    std::vector<std::string> MobNames() const;

    // The plain and diagonal kinds as plain data, by template: their pools make no objects
    // (the wave manager's `ordinaryKinds`). Their templates still build whole bodies.
    const MobKinds& OrdinaryKinds() const { return ordinary_; }

    const Prefab& MobHandlerTemplate() const { return *handler_; }
    const Prefab& ExperienceOrbTemplate() const { return *orb_; }
    const Prefab& DeathPuffTemplate() const { return *deathPuff_; }
    const Prefab& ExplosionTemplate() const { return *explosion_; }
    const Prefab& PopupTextTemplate() const { return *popup_; }
    const Prefab& BossBulletTemplate() const { return *bossBullet_; }

    // The chest a mini-boss leaves; set by whoever owns the chest template.
    void SetChestTemplate(const Prefab* chest) { chest_ = chest; }
    // What a boss leaves besides the chest; set by whoever owns the bonus templates.
    void SetBossLoot(const Prefab* heal, const Prefab* magnet) {
        heal_ = heal;
        magnet_ = magnet;
    }

private:
    void AddBosses(const BossBalance& bosses);

    std::vector<std::unique_ptr<Prefab>> mobs_;
    MobKinds ordinary_;
    std::unique_ptr<Prefab> handler_, orb_, deathPuff_, explosion_, popup_, bossBullet_;
    const Prefab* chest_ = nullptr;
    const Prefab* heal_ = nullptr;
    const Prefab* magnet_ = nullptr;
};

}  // namespace dg
