#include "weapons/bullet_system.h"

#include <bit>

#include "enemies/objects_generator.h"
#include "platform/jobs/parallel_for.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "services/game_config.h"
#include "weapons/bullet_pool_manager.h"

namespace dg {

void BulletMoveJob::Execute(int index, TransformAccess& transform) {
    const Vector3 v = (*Directions)[index];
    const Vector3 p = transform.Position() + v * DeltaTime;
    transform.SetPosition(p);
    transform.SetRotation(Quaternion::LookRotation(v, Vector3::up()));
    (*Positions)[index] = p;
}

void BulletSystem::Awake() {
    _bulletData.clear();
    freeRecords_.clear();
    freeCount_ = 0;
    if (ObjectsGenerator* generator = _handlersGenerator.get()) {
        generator->OnObjectCreated.Add([this](GameObject& bullet) { BulletCreated(bullet); });
        generator->OnFinished.Add([this] { StartMoving(); });
    }
}

void BulletSystem::Start() {
    if (ObjectsGenerator* generator = _handlersGenerator.get())
        generator->GenerateByIndex(false, 0);
}

void BulletSystem::BulletCreated(GameObject& bullet) {
    BulletHandler* handler = bullet.GetComponent<BulletHandler>();
    if (!handler) return;  // not a record: nothing to fly
    const int index = static_cast<int>(_bulletData.size());
    _bulletData.push_back({&bullet.transform(), handler, index});
    handler->SetRecord(this, index);
    handler->Destroyed = true;
    RecordFreed(index);
    bullet.SetActive(false);
}

void BulletSystem::StartMoving() {
    const int n = static_cast<int>(_bulletData.size());
    _transformAccessArray = TransformAccessArray(n);
    for (const BulletData& data : _bulletData)
        _transformAccessArray.Add(data.BulletTransform.get());
    _directions = NativeArray<Vector3>(n);
    _positions = NativeArray<Vector3>(n);
    StartRoutine(CheckTimes());
    _generated = true;
}

void BulletSystem::Update() {
    if (!_generated || GameConfig::Pause()) return;
    BulletMoveJob job{&_positions, &_directions, time().deltaTime};
    Complete(ScheduleParallelFor(_transformAccessArray, job));
}

void BulletSystem::OnDestroy() {
    if (!_generated) return;
    _positions.Dispose();
    _directions.Dispose();
    _transformAccessArray.Dispose();
}

Routine BulletSystem::CheckTimes() {
    const Wait wait(kAgePeriod);  // one wait, reused by every pass
    while (true) {
        for (const BulletData& data : _bulletData) {
            if (BulletHandler* handler = data.BulletHandler.get()) handler->DecreaseTimer(kAgeStep);
        }
        co_await wait;
    }
}

BulletData* BulletSystem::GetBullet() {
    if (!_generated) return nullptr;
    for (size_t w = 0; w < freeRecords_.size(); ++w) {
        while (freeRecords_[w] != 0) {
            const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(freeRecords_[w]));
            BulletData& data = _bulletData[i];
            BulletHandler* handler = data.BulletHandler.get();
            if (handler && handler->Destroyed) return &data;
            freeRecords_[w] &= ~(uint64_t{1} << (i % 64));  // gone or taken behind our back
            --freeCount_;
        }
    }
    return nullptr;
}

void BulletSystem::RecordTaken(int index) {
    if (index < 0) return;
    const size_t w = static_cast<size_t>(index) / 64;
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (w >= freeRecords_.size() || !(freeRecords_[w] & bit)) return;
    freeRecords_[w] &= ~bit;
    --freeCount_;
}

void BulletSystem::RecordFreed(int index) {
    if (index < 0) return;
    const size_t w = static_cast<size_t>(index) / 64;
    if (w >= freeRecords_.size()) freeRecords_.resize(w + 1, 0);
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (freeRecords_[w] & bit) return;
    freeRecords_[w] |= bit;
    ++freeCount_;
}

void BulletSystem::SetBulletParams(Vector3 direction, Vector3 position, float speed, int index) {
    if (index < 0 || index >= _directions.Length()) return;
    _directions[index] = direction * speed;
    _positions[index] = position;
}

bool BulletSystem::Fire(const BulletShot& shot) {
    BulletPoolManager* manager = BulletPoolManager::instance.get();
    BulletPool* pool = manager ? manager->GetPool(shot.pool) : nullptr;
    if (!pool) return false;
    BulletBehaviour* visual = pool->Pop();
    if (!visual) return false;
    BulletData* record = GetBullet();
    if (!record) {
        // Every record is in flight: the popped visual must not be lost to the pool.
        pool->Push(visual);
        return false;
    }
    BulletHandler& handler = *record->BulletHandler;
    Transform& body = *record->BulletTransform;
    handler.Initialize(shot.direction, shot.damage, shot.knockback, shot.range, shot.layer);
    body.SetPosition(shot.muzzle);
    visual->transform().SetParent(&body, false);
    visual->transform().SetLocalPosition(Vector3::zero());
    visual->transform().SetLocalRotation(Quaternion::identity());
    handler.SetBehaviour(visual, pool);
    SetBulletParams(shot.direction, shot.muzzle, shot.speed, record->Index);
    return true;
}

}  // namespace dg
