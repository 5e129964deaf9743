#include "weapons/gun_module.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/upgrade_unit.h"
#include "ship/ship_identity.h"

namespace dg {

void GunModule::Awake() {
    Initialize();
    _rstTimer = _timer;
    _colliders.assign(kSearchCapacity, nullptr);
    ReadSoldiers();
    _bulletSystem = scene().FindObjectOfType<BulletSystem>();
    if (UpgradeUnit* unit = GetComponent<UpgradeUnit>()) {
        unit->OnUnitUpgrade.Add([this](const UpgradeParams& p) { Upgrade(p); });
    }
}

bool GunModule::CountDown(float delta) {
    _timer -= delta;
    if (_timer > 0.0f) return false;
    _timer = _rstTimer;
    return true;
}

void GunModule::ReadSoldiers() {
    _soliders.clear();
    for (Soldier* soldier : gameObject().GetComponentsInChildren<Soldier>())
        _soliders.emplace_back(soldier);
}

BulletSystem* GunModule::Bullets() {
    if (!_bulletSystem) _bulletSystem = scene().FindObjectOfType<BulletSystem>();
    return _bulletSystem.get();
}

int GunModule::SearchTargets() {
    const int32_t mask = Identity ? Identity->TeamEnemyMask : 0;
    return scene().physics().OverlapSphereNonAlloc(transform().Position(), _range, _colliders,
                                                   mask);
}

Collider* GunModule::GetClosest(int count) const {
    if (count <= 0 || _soliders.empty() || !_soliders[0]) return nullptr;
    const Vector3 from = _soliders[0]->transform().Position();
    Collider* best = nullptr;
    float bestSqr = 0.0f;
    for (int i = 0; i < count && i < static_cast<int>(_colliders.size()); ++i) {
        Collider* c = _colliders[static_cast<size_t>(i)];
        if (!c) continue;
        const float sqr = (c->transform().Position() - from).SqrMagnitude();
        if (!best || sqr < bestSqr) {
            best = c;
            bestSqr = sqr;
        }
    }
    return best;
}

void GunModule::FireAtTargets(int pool, float range) {
    const int n = SearchTargets();
    if (n == 0) return;
    BulletSystem* bullets = Bullets();
    for (size_t k = 0; k < _soliders.size(); ++k) {
        Soldier* soldier = _soliders[k].get();
        if (!soldier) continue;
        Collider* target =
            k == 0 ? GetClosest(n) : (static_cast<int>(k) < n ? _colliders[k] : _colliders[0]);
        if (!target) continue;
        soldier->SetTarget(&target->transform());
        const Vector3 m = soldier->GetBulletPosition();
        const Vector3 t = target->transform().Position();
        if (!bullets) continue;
        bullets->Fire({pool, m, t - m, _speed, GunDamage(), _knockback, range, _bulletLayer});
    }
}

void TurretSpin::Apply(Transform* turretBody, float& angle, float rotateSpeed, float delta) {
    angle += rotateSpeed * delta;
    if (turretBody) turretBody->SetLocalRotation(Quaternion::Euler(0.0f, angle, 0.0f));
}

}  // namespace dg
