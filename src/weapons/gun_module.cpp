/*
 * Supplies the steps the gun modules build their ticks from: CountDown says when to fire,
 * SearchTargets fills hits_, and FireAtTargets pairs soldiers with those hits and sends the
 * bullets. hits_ holds the last search only, so GetClosest must follow a search and take its
 * count.
 */
#include "weapons/gun_module.h"

#include "enemies/mob_moving_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/ship_identity.h"
#include "ship/upgrade_unit.h"

namespace dg {

void GunModule::Awake() {
    Initialize();
    // The authored timer serves as the period until an upgrade calls SetPeriod.
    rstTimer_ = timer;
    hits_.assign(SEARCH_CAPACITY, PhysicsHit{});
    ReadSoldiers();
    bulletSystem_ = scene().FindObjectOfType<BulletSystem>();
    if (UpgradeUnit* unit = GetComponent<UpgradeUnit>()) {
        unit->OnUnitUpgrade.Add([this](const UpgradeParams& p) { Upgrade(p); });
    }
}

bool GunModule::CountDown(float delta) {
    timer -= delta;
    if (timer > 0.0f) return false;
    // One call gives at most one tick: with a period of 1, a timer of 0.1 and a delta of 0.25, the
    // next tick is 1 second away, not 0.85.
    timer = rstTimer_;
    return true;
}

void GunModule::TakeAimSlots(const UpgradeParams& p) {
    range = Slot(p, UnitUpgradeType::RANGE);
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    damage = Slot(p, UnitUpgradeType::DAMAGE);
    knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
}

void GunModule::ReadSoldiers() {
    soldiers.clear();
    for (Soldier* soldier : gameObject().GetComponentsInChildren<Soldier>())
        soldiers.emplace_back(soldier);
}

BulletSystem* GunModule::Bullets() {
    if (!bulletSystem_) bulletSystem_ = scene().FindObjectOfType<BulletSystem>();
    return bulletSystem_.get();
}

int GunModule::SearchTargets() {
    // Without an identity the mask has no layer set.
    const int32_t mask = identity ? identity->teamEnemyMask : 0;
    return scene().physics().OverlapSphereHitsNonAlloc(transform().Position(), range, hits_, mask);
}

Transform* GunModule::GetClosest(int count) const {
    if (count <= 0 || soldiers.empty() || !soldiers[0]) return nullptr;
    const Vector3 from = soldiers[0]->transform().Position();
    Transform* best = nullptr;
    float bestSqr = 0.0f;
    for (int i = 0; i < count && i < static_cast<int>(hits_.size()); ++i) {
        Transform* c = MobMovingSystem::TransformOf(hits_[static_cast<size_t>(i)]);
        if (!c) continue;
        // Squared distances order the same way as distances, so no root is needed.
        const float sqr = (c->Position() - from).SqrMagnitude();
        if (!best || sqr < bestSqr) {
            best = c;
            bestSqr = sqr;
        }
    }
    return best;
}

bool GunModule::FireAtTargets(int pool, float range, const char* source) {
    const int n = SearchTargets();
    if (n == 0) return false;
    BulletSystem* bullets = Bullets();
    for (size_t k = 0; k < soldiers.size(); ++k) {
        Soldier* soldier = soldiers[k].get();
        if (!soldier) continue;
        // With 2 hits and 4 soldiers, soldier 0 takes the closest, soldier 1 takes hits_[1], and
        // soldiers 2 and 3 take hits_[0].
        Transform* target =
            k == 0 ? GetClosest(n)
                   : MobMovingSystem::TransformOf(static_cast<int>(k) < n ? hits_[k] : hits_[0]);
        if (!target) continue;
        // Set before the bullet system is checked, so soldiers turn to their targets even when
        // there is none to fire with.
        soldier->SetTarget(target);
        const Vector3 m = soldier->GetBulletPosition();
        const Vector3 t = target->Position();
        if (!bullets) continue;
        bullets->Fire({pool, m, t - m, speed, GunDamage(), knockback, range, bulletLayer, source});
    }
    // True tells that the search found something, not that a bullet left.
    return true;
}

void TurretSpin::Apply(Transform* turretBody, float& angle, float rotateSpeed, float delta) {
    // The angle grows even without a body, because RocketModule also aims by it.
    angle += rotateSpeed * delta;
    if (turretBody) turretBody->SetLocalRotation(Quaternion::Euler(0.0f, angle, 0.0f));
}

}  // namespace dg
