#include "weapons/rocket_module.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/services/random.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/rocket.h"

namespace dg {

void RocketModule::UpdateModule(float delta) {
    TurretSpin::Apply(_turretBody.get(), _angle, _rotateSpeed, delta);
    if (!CountDown(delta)) return;
    if (_soliders.empty() || _count <= 0) return;

    const Vector3 p = transform().Position();
    const std::vector<Vector3> points =
        GetPoints(_count, p, 90.0f - _angle - _angleRange, 90.0f - _angle + _angleRange);
    BulletPoolManager* manager = BulletPoolManager::instance.get();
    BulletPool* pool = manager ? manager->GetPool(BulletPoolManager::ROCKET_POOL) : nullptr;
    Random& random = engine().random();
    for (int i = 0; i < _count; ++i) {
        const int pick = random.Range(0, static_cast<int>(_soliders.size()));
        Soldier* soldier = _soliders[static_cast<size_t>(pick)].get();
        if (!soldier || !pool) continue;
        const Vector3 start = soldier->GetBulletPosition();
        BulletBehaviour* visual = pool->Pop();
        if (!visual) continue;
        auto* rocket = dynamic_cast<Rocket*>(visual);
        if (!rocket) {  // the rocket pool holds rockets only; anything else goes back unused
            pool->Push(visual);
            continue;
        }
        rocket->Initialize(start, points[static_cast<size_t>(i)], _speed, GunDamage(), pool);
        rocket->transform().SetLocalPosition(start);
        rocket->transform().SetLocalRotation(Quaternion::identity());
    }
}

std::vector<Vector3> RocketModule::GetPoints(int count, Vector3 center, float startAngle,
                                             float endAngle) {
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(count > 0 ? count : 0));
    Random& random = engine().random();
    for (int i = 0; i < count; ++i) {
        const float r = random.Range(0.8f * _range, _range);
        const float a = random.Range(startAngle, endAngle) * Mathf::Deg2Rad;
        points.push_back(center + Vector3(r * Mathf::Cos(a), 0.0f, r * Mathf::Sin(a)));
    }
    return points;
}

void RocketModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    _range = Slot(p, UnitUpgradeType::RANGE);
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    _damage = Slot(p, UnitUpgradeType::DAMAGE);
    _count = Mathf::TruncToInt(Slot(p, UnitUpgradeType::COUNT));
    _rotateSpeed = Slot(p, UnitUpgradeType::SPEED);
    ReadSoldiers();
}

}  // namespace dg
