#include "weapons/bullet_system.h"

#include <bit>

#include "enemies/objects_generator.h"
#include "platform/assert.h"
#include "platform/jobs/parallel_for.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "weapons/bullet_pool_manager.h"

namespace dg {

void BulletMoveJob::Execute(int index, TransformAccess& transform) {
    const Vector3 v = (*directions)[index];
    const Vector3 p = transform.Position() + v * deltaTime;
    transform.SetPosition(p);
    transform.SetRotation(Quaternion::LookRotation(v, Vector3::Up()));
    (*positions)[index] = p;
}

void BulletSystem::Awake() {
    bulletData_.clear();
    freeRecords_.clear();
    freeCount_ = 0;
    if (ObjectsGenerator* generator = handlersGenerator.get()) {
        generator->OnObjectCreated.Add([this](GameObject& bullet) { BulletCreated(bullet); });
        generator->OnFinished.Add([this] { StartMoving(); });
    }
}

void BulletSystem::Start() {
    if (ObjectsGenerator* generator = handlersGenerator.get()) generator->GenerateByIndex(false, 0);
}

void BulletSystem::BulletCreated(GameObject& bullet) {
    BulletHandler* handler = bullet.GetComponent<BulletHandler>();
    if (!handler) return;  // not a record: nothing to fly
    const int index = static_cast<int>(bulletData_.size());
    bulletData_.push_back({&bullet.transform(), handler, index});
    handler->SetRecord(this, index);
    handler->idle = true;
    RecordFreed(index);
    bullet.SetActive(false);
}

void BulletSystem::StartMoving() {
    const int n = static_cast<int>(bulletData_.size());
    transformAccessArray_ = TransformAccessArray(n);
    for (const BulletData& data : bulletData_)
        transformAccessArray_.Add(data.bulletTransform.get());
    directions_ = NativeArray<Vector3>(n);
    positions_ = NativeArray<Vector3>(n);
    StartRoutine(CheckTimes());
    generated_ = true;
}

void BulletSystem::Update() {
    if (!generated_ || GameConfig::Pause(engine())) return;
    BulletMoveJob job{&positions_, &directions_, time().deltaTime};
    Complete(ScheduleParallelFor(transformAccessArray_, job));
}

void BulletSystem::OnDestroy() {
    if (!generated_) return;
    positions_.Dispose();
    directions_.Dispose();
    transformAccessArray_.Dispose();
}

Routine BulletSystem::CheckTimes() {
    const Wait wait(AGE_PERIOD);  // one wait, reused by every pass
    while (true) {
        for (const BulletData& data : bulletData_) {
            if (BulletHandler* handler = data.bulletHandler.get()) handler->DecreaseTimer(AGE_STEP);
        }
        co_await wait;
    }
}

BulletData* BulletSystem::GetBullet() {
    if (!generated_) return nullptr;
    for (size_t w = 0; w < freeRecords_.size(); ++w) {
        while (freeRecords_[w] != 0) {
            const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(freeRecords_[w]));
            BulletData& data = bulletData_[i];
            BulletHandler* handler = data.bulletHandler.get();
            if (handler && handler->idle) return &data;
            freeRecords_[w] &= ~(uint64_t{1} << (i % 64));  // gone or taken behind our back
            --freeCount_;
        }
    }
    return nullptr;
}

void BulletSystem::RecordTaken(int index) {
    DG_ASSERT(index >= 0);  // a handler knows its system only together with its record
    if (index < 0) return;
    const size_t w = static_cast<size_t>(index) / 64;
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (w >= freeRecords_.size() || !(freeRecords_[w] & bit)) return;
    freeRecords_[w] &= ~bit;
    --freeCount_;
}

void BulletSystem::RecordFreed(int index) {
    DG_ASSERT(index >= 0);
    if (index < 0) return;
    const size_t w = static_cast<size_t>(index) / 64;
    if (w >= freeRecords_.size()) freeRecords_.resize(w + 1, 0);
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (freeRecords_[w] & bit) return;
    freeRecords_[w] |= bit;
    ++freeCount_;
}

void BulletSystem::SetBulletParams(Vector3 direction, Vector3 position, float speed, int index) {
    DG_ASSERT(index >= 0 && index < directions_.Length());  // records are made with the arrays
    if (index < 0 || index >= directions_.Length()) return;
    directions_[index] = direction * speed;
    positions_[index] = position;
}

bool BulletSystem::Fire(const BulletShot& shot) {
    BulletPoolManager* manager = scene().Service<BulletPoolManager>();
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
    BulletHandler& handler = *record->bulletHandler;
    Transform& body = *record->bulletTransform;
    handler.Initialize(shot.direction, shot.damage, shot.knockback, shot.range, shot.layer);
    handler.SetSource(shot.source);
    body.SetPosition(shot.muzzle);
    visual->transform().SetParent(&body, false);
    visual->transform().SetLocalPosition(Vector3::Zero());
    visual->transform().SetLocalRotation(Quaternion::Identity());
    handler.SetBehaviour(visual, pool);
    SetBulletParams(shot.direction, shot.muzzle, shot.speed, record->index);
    return true;
}

}  // namespace dg
