#include "weapons/bullet_system.h"

#include <bit>

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/jobs/parallel_for.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_rows.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "ship/base_module.h"
#include "weapons/bullet_behaviour.h"
#include "weapons/bullet_pool.h"
#include "weapons/bullet_pool_manager.h"

namespace dg {

namespace {

// A point as a child of `parent` holds it: set as a world position, read back from the local
// one. Shots are hashed, paired and drawn at the read-back value, so it must be this one.
Vector3 Placed(const Transform& parent, Vector3 world, Vector3& local) {
    local = parent.InverseTransformPoint(world);
    return parent.TransformPoint(local);
}

}  // namespace

void BulletMoveJob::Move(size_t i, Vector3& local) {
    const Vector3 v = velocities[i];
    const Vector3 p = Placed(*parent, positions[i] + v * deltaTime, local);
    positions[i] = p;
    centers[layers[i]][i] = p;
    if (drawn) drawn[i] = p;
}

void BulletMoveJob::Execute(int index) {
    const auto i = static_cast<size_t>(index);
    if (idle[i]) return;
    Vector3 local;
    Move(i, local);
}

void BulletMoveJob::Execute(int index, TransformAccess& visual) {
    const auto i = static_cast<size_t>(index);
    if (idle[i]) return;
    Vector3 local;
    Move(i, local);
    if (!visual.Valid()) return;
    visual.SetLocalPosition(local);
    visual.SetRotation(Quaternion::LookRotation(velocities[i], Vector3::Up()));
}

void BulletSystem::Start() {
    const size_t n = records > 0 ? static_cast<size_t>(records) : 0;
    positions_.assign(n, Vector3::Zero());
    velocities_.assign(n, Vector3::Zero());
    directions_.assign(n, Vector3::Zero());
    damage_.assign(n, 0.0f);
    knockback_.assign(n, 0.0f);
    range_.assign(n, 0.0f);
    timer_.assign(n, 0.0f);
    idle_.assign(n, 1);
    layers_.assign(n, 0);
    sources_.assign(n, "");
    visuals_.assign(n, {});
    pools_.assign(n, {});
    copies_.assign(n, 0);
    flyingCopies_ = 0;
    MeshRows& drawn = gameObject().AddComponent<MeshRows>();
    drawn.Resize(n);
    drawn_ = &drawn;
    visualTransforms_ = TransformAccessArray(records);
    for (size_t i = 0; i < n; ++i)
        visualTransforms_.Add(nullptr);
    freeRecords_.assign((n + 63) / 64, 0);
    freeCount_ = 0;
    for (int i = 0; i < records; ++i)
        Freed(i);
    StartRoutine(CheckTimes());
    generated_ = true;
}

void BulletSystem::Update() {
    if (!generated_ || GameConfig::Pause(engine())) return;
    BulletMoveJob job;
    job.positions = positions_.data();
    job.velocities = velocities_.data();
    job.idle = idle_.data();
    job.layers = layers_.data();
    for (size_t layer = 0; layer < blocks_.size(); ++layer) {
        if (blocks_[layer]) job.centers[layer] = blocks_[layer]->Centers().data();
    }
    MeshRows* drawn = drawn_.get();
    if (drawn && drawn->Size() == positions_.size()) job.drawn = drawn->Positions().data();
    job.parent = &transform();
    job.deltaTime = time().deltaTime;
    // The copies' transforms are walked only while some fly: rows need no transform at all.
    if (flyingCopies_ > 0) {
        Complete(ScheduleParallelFor(visualTransforms_, job));
    } else {
        Complete(ScheduleParallelFor(Capacity(), job));
    }
    // Queries between steps see the shots where the job put them, as they saw the records.
    for (const std::unique_ptr<TriggerRows>& block : blocks_) {
        if (block) block->NoteRowsChanged();
    }
}

// A shot leaves the contacts with its system's object and comes back with it, in record order
// (the order the records' objects came back in).
void BulletSystem::OnEnable() {
    if (!generated_) return;
    for (int i = 0; i < Capacity(); ++i) {
        if (TriggerRows* rows = FlyingBlock(i)) rows->Enable(static_cast<uint32_t>(i));
    }
}

void BulletSystem::OnDisable() {
    if (!generated_) return;
    for (int i = 0; i < Capacity(); ++i) {
        if (TriggerRows* rows = FlyingBlock(i)) rows->Disable(static_cast<uint32_t>(i));
    }
}

void BulletSystem::OnDestroy() {
    for (std::unique_ptr<TriggerRows>& block : blocks_)
        block.reset();
    visualTransforms_.Dispose();
    generated_ = false;
}

Routine BulletSystem::CheckTimes() {
    const Wait wait(AGE_PERIOD);  // one wait, reused by every pass
    while (true) {
        // Idle records age too; firing sets their life back.
        for (int i = 0; i < Capacity(); ++i) {
            float& timer = timer_[At(i)];
            timer -= AGE_STEP;
            if (timer <= 0.0f && !idle_[At(i)]) Retire(i);
        }
        co_await wait;
    }
}

TriggerRows* BulletSystem::BlockOf(int layer) {
    std::unique_ptr<TriggerRows>& block = blocks_[static_cast<size_t>(layer)];
    if (!block) {
        block = std::make_unique<TriggerRows>(
            scene().physics(), layer, static_cast<uint32_t>(Capacity()), this, RowStayPhase);
        for (float& r : block->Radii())
            r = RADIUS;
    }
    return block.get();
}

TriggerRows* BulletSystem::FlyingBlock(int index) {
    return Flying(index) ? blocks_[layers_[At(index)]].get() : nullptr;
}

const TriggerRows* BulletSystem::RowsOf(int layer) const {
    if (layer < 0 || layer >= PhysicsSettings::LAYER_COUNT) return nullptr;
    return blocks_[static_cast<size_t>(layer)].get();
}

BulletSystem* BulletSystem::Owner(const TriggerRows& rows) {
    return dynamic_cast<BulletSystem*>(rows.Listener());
}

BulletBehaviour* BulletSystem::VisualOf(int index) const {
    return InRange(index) ? visuals_[At(index)].get() : nullptr;
}

BulletBehaviour* BulletSystem::EffectOf(int index) const {
    const BulletPool* pool = InRange(index) ? pools_[At(index)].get() : nullptr;
    return pool ? pool->Effect() : nullptr;
}

int BulletSystem::FreeRecord() const {
    for (size_t w = 0; w < freeRecords_.size(); ++w) {
        if (freeRecords_[w] != 0)
            return static_cast<int>(w * 64 +
                                    static_cast<size_t>(std::countr_zero(freeRecords_[w])));
    }
    return -1;
}

void BulletSystem::Taken(int index) {
    const uint64_t bit = uint64_t{1} << (index % 64);
    uint64_t& word = freeRecords_[At(index) / 64];
    if (!(word & bit)) return;
    word &= ~bit;
    --freeCount_;
}

void BulletSystem::Freed(int index) {
    const uint64_t bit = uint64_t{1} << (index % 64);
    uint64_t& word = freeRecords_[At(index) / 64];
    if (word & bit) return;
    word |= bit;
    ++freeCount_;
}

bool BulletSystem::Fire(const BulletShot& shot) {
    if (!generated_ || shot.layer < 0 || shot.layer >= PhysicsSettings::LAYER_COUNT) return false;
    BulletPoolManager* manager = scene().Service<BulletPoolManager>();
    BulletPool* pool = manager ? manager->GetPool(shot.pool) : nullptr;
    if (!pool) return false;
    BulletBehaviour* visual = nullptr;
    if (pool->DrawnAsRows()) {
        if (!pool->TakeRow()) return false;
    } else {
        visual = pool->Pop();
        if (!visual) return false;
    }
    const int index = FreeRecord();
    if (index < 0) {
        // Every record is in flight: the visual taken must not be lost to the pool.
        if (visual) {
            pool->Push(visual);
        } else {
            pool->ReturnRow();
        }
        return false;
    }
    const size_t i = At(index);
    idle_[i] = 0;
    Taken(index);
    directions_[i] = shot.direction;
    damage_[i] = shot.damage;
    knockback_[i] = shot.knockback;
    range_[i] = shot.range;
    timer_[i] = LIFE;
    layers_[i] = static_cast<uint8_t>(shot.layer);
    sources_[i] = shot.source ? shot.source : "";
    Vector3 local;
    positions_[i] = Placed(transform(), shot.muzzle, local);
    velocities_[i] = shot.direction * shot.speed;
    // Enabled here, in the firing order: its stamp orders its contacts.
    TriggerRows& rows = *BlockOf(shot.layer);
    rows.SetCenter(static_cast<uint32_t>(index), positions_[i]);
    rows.Enable(static_cast<uint32_t>(index));

    // The flight's facing never changes: a row is turned once, here.
    const Quaternion facing = Quaternion::LookRotation(velocities_[i], Vector3::Up());
    pools_[i] = pool;
    if (visual) {
        Transform& look = visual->transform();
        look.SetParent(&transform(), false);
        look.SetLocalPosition(local);
        look.SetRotation(facing);
        visuals_[i] = visual;
        visualTransforms_.Set(index, &look);
        copies_[i] = 1;
        ++flyingCopies_;
    } else if (MeshRows* drawn = drawn_.get(); drawn && i < drawn->Size()) {
        // As a copy under the system's object would stand: at its point, its turn, its scale.
        drawn->Positions()[i] = positions_[i];
        drawn->Rotations()[i] = facing;
        drawn->Scales()[i] = transform().LossyScale().x;
        drawn->Looks()[i] = drawn->LookIndex(pool->look);
    }
    return true;
}

bool BulletSystem::Retire(int index) {
    if (!Flying(index)) return false;
    const size_t i = At(index);
    idle_[i] = 1;
    Freed(index);
    BulletBehaviour* visual = visuals_[i].get();
    BulletPool* pool = pools_[i].get();
    if (copies_[i]) {
        if (visual) {
            // Home at the pool's origin, as a pooled copy waits.
            if (pool) visual->transform().SetParent(&pool->transform(), false);
            visual->transform().SetLocalPosition(Vector3::Zero());
            visual->transform().SetLocalRotation(Quaternion::Identity());
            visual->gameObject().SetActive(false);
            if (pool) pool->Push(visual);
        }
        copies_[i] = 0;
        --flyingCopies_;
    } else {
        if (MeshRows* drawn = drawn_.get(); drawn && i < drawn->Size())
            drawn->Looks()[i] = MeshRows::HIDDEN;
        if (pool) pool->ReturnRow();
    }
    visuals_[i].reset();
    pools_[i].reset();
    visualTransforms_.Set(index, nullptr);
    if (TriggerRows* rows = blocks_[layers_[i]].get()) rows->Disable(static_cast<uint32_t>(index));
    return true;
}

bool BulletSystem::RetireRow(const TriggerRows& rows, uint32_t row) {
    return HoldsRow(rows, row) && Retire(static_cast<int>(row));
}

bool BulletSystem::HoldsRow(const TriggerRows& rows, uint32_t row) const {
    const int index = static_cast<int>(row);
    return Flying(index) && blocks_[layers_[At(index)]].get() == &rows;
}

// The first step of any overlap ends the shot. A shot retired earlier in the same dispatch
// has no more hits to give (its record may even fly again on another layer).
void BulletSystem::OnRowStay(TriggerRows& rows, uint32_t row, const PhysicsHit& other) {
    if (!HoldsRow(rows, row)) return;
    const int index = static_cast<int>(row);
    const size_t i = At(index);
    const float damage = damage_[i];
    BaseModule* module =
        other.collider ? other.collider->gameObject().GetComponent<BaseModule>() : nullptr;
    if (module) {
        module->DecreaseHealth(Mathf::TruncToInt(damage));
    } else if (MobHandler* mob = MobMovingSystem::HandlerOf(other)) {
        // A mob is a row of the crowd's block (a boss's handler too).
        const char* source = sources_[i];
        mob->DecreaseHealth(damage, source);
        directions_[i].y = 0.0f;
        mob->KnockBack(directions_[i] * knockback_[i]);
        // A copy adds its effect where it stands; a row's kind, at the shot's point (the same
        // value: both are the record's local point read back through the system's transform).
        if (BulletBehaviour* visual = visuals_[i].get()) {
            visual->TouchMob(visual->transform().Position(), damage, range_[i], true, source);
        } else if (BulletBehaviour* effect = copies_[i] ? nullptr : EffectOf(index)) {
            effect->TouchMob(positions_[i], damage, range_[i], true, source);
        }
    }
    Retire(index);
}

}  // namespace dg
