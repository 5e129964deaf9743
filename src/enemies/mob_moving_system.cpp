#include "enemies/mob_moving_system.h"

#include <algorithm>

#include "enemies/mob_handler.h"
#include "enemies/objects_generator.h"
#include "platform/jobs/parallel_for.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/camera_config.h"
#include "services/game_config.h"

namespace dg {

void DirectionJob::Execute(int index, TransformAccess& target) {
    if (!target.Valid()) return;
    // Nearly every slot aims at the craft, whose pose was read once before the job (nothing
    // moves it meanwhile, so that read gives the bits each slot's own would).
    const Vector3 at = target.Is(commonTarget) ? commonTargetPosition : target.Position();
    (*directions)[index] = (at - (*positions)[index]).Normalized();
}

void MoveJob::Execute(int index, TransformAccess& handler) {
    const Vector3 d = (*directions)[index];
    const Vector3 p = handler.Position() + d * deltaTime * (*speeds)[index];
    handler.SetPosition(p);
    const auto slot = static_cast<size_t>(index);
    // A (near) zero direction keeps the rotation instead of snapping to identity. The drawn
    // row takes the world rotation written (drawing needs no read back through the parent).
    if (d.SqrMagnitude() > 0.01f) {
        const Quaternion turn = Quaternion::LookRotation(d, Vector3::Up());
        handler.SetRotation(turn);
        bodyRotations[slot] = turn;
    }
    (*positions)[index] = p;
    const Vector3 at = handler.Position();
    rowCenters[slot] = at;
    bodyPositions[slot] = at;
}

void MobMovingSystem::Awake() {
    scene().services().Offer(*this);
    mobData_.clear();
    if (ObjectsGenerator* generator = handlersGenerator.get()) {
        createdToken_ = generator->OnObjectCreated.Add([this](GameObject& go) { MobCreated(go); });
        finishedToken_ = generator->OnFinished.Add([this] { StartMoving(); });
    }
}

void MobMovingSystem::OnDestroy() {
    scene().services().Remove(*this);
    if (ObjectsGenerator* generator = handlersGenerator.get()) {
        generator->OnObjectCreated.Remove(createdToken_);
        generator->OnFinished.Remove(finishedToken_);
    }
    rows_.reset();
    // The rows' component may outlive the system on its object: it must not draw stale bodies.
    if (MeshRows* bodies = bodies_.get()) bodies->Resize(0);
    blinks_.clear();
    blinking_.clear();
    if (!generated_) return;
    positions_.Dispose();
    directions_.Dispose();
    speeds_.Dispose();
    transformAccessArray_.Dispose();
    targetAccessArray_.Dispose();
    generated_ = false;
}

void MobMovingSystem::MobCreated(GameObject& mobObject) {
    MobData data;
    data.mobHandler = mobObject.GetComponent<MobHandler>();
    data.mobObject = &mobObject;
    data.mobTransform = &mobObject.transform();
    data.mobIndex = static_cast<int>(mobData_.size());
    if (!data.mobHandler) return;  // not a handler template: it gets no slot
    mobData_.push_back(data);
    data.mobHandler->idle = true;
    data.mobHandler->SetMovement(this, data.mobIndex);
    mobObject.SetActive(false);
}

void MobMovingSystem::StartMoving() {
    if (generated_) return;  // a second pass would leave its handlers without slots
    const int n = static_cast<int>(mobData_.size());
    transformAccessArray_ = TransformAccessArray(n);
    targetAccessArray_ = TransformAccessArray(n);
    positions_ = NativeArray<Vector3>(n);
    directions_ = NativeArray<Vector3>(n);
    speeds_ = NativeArray<float>(n);
    // The handler template's layer: the rows stand for the spheres its objects carried.
    const int layer = n > 0 ? mobData_.front().mobObject->Layer() : 0;
    rows_ = std::make_unique<TriggerRows>(scene().physics(), layer, static_cast<uint32_t>(n), this,
                                          RowStayPhase);
    if (!bodies_) bodies_ = &gameObject().AddComponent<MeshRows>();
    bodies_->Resize(static_cast<size_t>(n));
    blinks_.assign(static_cast<size_t>(n), BodyBlink{});
    blinking_.clear();
    blinking_.reserve(static_cast<size_t>(n));
    const Vector3 craft = playerTransform ? playerTransform->Position() : Vector3::Zero();
    for (int i = 0; i < n; ++i) {
        Transform* t = mobData_[static_cast<size_t>(i)].mobTransform;
        transformAccessArray_.Add(t);
        targetAccessArray_.Add(playerTransform.get());
        speeds_[i] = 0.0f;
        directions_[i] = (craft - t->Position()).Normalized();
        positions_[i] = t->Position();
        SetRowRadius(i, MobHandler::START_RADIUS);
    }
    StartRoutine(CheckObjectsClose(STRAY_CHECK_PERIOD));
    generated_ = true;
}

void MobMovingSystem::Update() {
    if (!generated_) return;
    StepBlinks();  // a blink runs on through a pause, as a routine does
    if (GameConfig::Pause(engine())) return;
    AimAndMoveJob job;
    job.aim.directions = &directions_;
    job.aim.positions = &positions_;
    if (Transform* craft = playerTransform.get()) {
        job.aim.commonTarget = craft;
        job.aim.commonTargetPosition = craft->Position();
    }
    job.move.positions = &positions_;
    job.move.directions = &directions_;
    job.move.speeds = &speeds_;
    job.move.rowCenters = rows_->Centers();
    job.move.bodyPositions = bodies_->Positions();
    job.move.bodyRotations = bodies_->Rotations();
    job.move.deltaTime = time().deltaTime;
    job.targets = &targetAccessArray_;
    Complete(ScheduleParallelFor(transformAccessArray_, job));
    rows_->NoteRowsChanged();
}

Routine MobMovingSystem::CheckObjectsClose(float timer) {
    while (true) {
        ReturnStrays();
        co_await Wait(timer);
    }
}

void MobMovingSystem::ReturnStrays() {
    if (GameConfig::Pause(engine()) || !playerTransform || !generated_) return;
    const Vector3 p = playerTransform->Position();
    const CameraConfig* camera = scene().Service<CameraConfig>();
    const float s = camera ? camera->distance / 80.0f : 1.0f;
    for (const MobData& data : mobData_) {
        if (data.mobHandler->idle) continue;
        const Vector3 q = positions_[data.mobIndex];
        if (Mathf::Abs(p.x - q.x) <= s * activeRadius.x &&
            Mathf::Abs(p.z - q.z) <= s * activeRadius.z)
            continue;
        const float a = static_cast<float>(engine().random().Range(0, 360)) * Mathf::DEG2_RAD;
        data.mobHandler->BordersExit();
        // The ring follows the authored radius, not the camera distance.
        data.mobTransform->SetPosition(p + Vector3{Mathf::Cos(a), 0.0f, Mathf::Sin(a)} *
                                               (0.8f * activeRadius.x));
        SyncRow(data.mobIndex);
    }
}

std::vector<MobData> MobMovingSystem::GetHandlers(int count) {
    std::vector<MobData> handlers;
    GetHandlers(count, handlers);
    return handlers;
}

void MobMovingSystem::GetHandlers(int count, std::vector<MobData>& handlers) {
    handlers.clear();
    // One block for the lot: growing it handler by handler cost several allocations a spawn.
    handlers.reserve(std::min(static_cast<size_t>(std::max(count, 0)), mobData_.size()));
    // In a full crowd the few free handlers lie far apart, and each slot passed costs a trip
    // to its handler: the handlers a few slots on are fetched while this one is read.
    constexpr size_t AHEAD = 8;
    const size_t slots = mobData_.size();
    for (size_t i = 0; i < slots; ++i) {
        if (static_cast<int>(handlers.size()) >= count) break;
        if (i + AHEAD < slots) __builtin_prefetch(&mobData_[i + AHEAD].mobHandler->idle);
        const MobData& data = mobData_[i];
        if (!data.mobHandler->idle) continue;
        data.mobObject->SetActive(true);
        handlers.push_back(data);
    }
}

void MobMovingSystem::ChangeMobSpeed(int index, float speed) {
    if (index >= 0 && index < speeds_.Length()) speeds_[index] = speed;
}

void MobMovingSystem::ChangeMobTarget(int index, Transform* target) {
    targetAccessArray_.Set(index, target);
}

void MobMovingSystem::ChangeMobDirection(int index, Vector3 direction) {
    if (index >= 0 && index < directions_.Length()) directions_[index] = direction;
}

MobHandler* MobMovingSystem::HandlerAt(uint32_t row) const {
    return row < mobData_.size() ? mobData_[row].mobHandler : nullptr;
}

MobHandler* MobMovingSystem::HandlerOf(const PhysicsHit& hit) {
    if (hit.IsRow()) {
        // Blocks of other owners (shots) have other listeners.
        auto* owner = dynamic_cast<MobMovingSystem*>(hit.rows->Listener());
        return owner && owner->rows_.get() == hit.rows ? owner->HandlerAt(hit.row) : nullptr;
    }
    return hit.collider ? hit.collider->gameObject().GetComponent<MobHandler>() : nullptr;
}

Transform* MobMovingSystem::TransformOf(const PhysicsHit& hit) {
    if (hit.IsRow()) {
        MobHandler* handler = HandlerOf(hit);
        return handler ? &handler->transform() : nullptr;
    }
    return hit.collider ? &hit.collider->transform() : nullptr;
}

std::vector<PhysicsHit> MobMovingSystem::BorrowHits() {
    if (spareHits_.empty()) return {};
    std::vector<PhysicsHit> hits = std::move(spareHits_.back());
    spareHits_.pop_back();
    return hits;
}

void MobMovingSystem::ReturnHits(std::vector<PhysicsHit> hits) {
    hits.clear();
    spareHits_.push_back(std::move(hits));
}

void MobMovingSystem::RowActive(int index, bool active) {
    if (!rows_ || index < 0 || static_cast<size_t>(index) >= mobData_.size()) return;
    const auto row = static_cast<uint32_t>(index);
    if (!active) {
        rows_->Disable(row);
        HideBody(index);
        return;
    }
    rows_->SetCenter(row, mobData_[row].mobTransform->Position());
    rows_->Enable(row);
}

void MobMovingSystem::SyncRow(int index) {
    if (!rows_ || index < 0 || static_cast<size_t>(index) >= mobData_.size()) return;
    const Transform& t = *mobData_[static_cast<size_t>(index)].mobTransform;
    const Vector3 at = t.Position();
    rows_->SetCenter(static_cast<uint32_t>(index), at);
    if (ValidSlot(index)) {
        bodies_->Positions()[static_cast<size_t>(index)] = at;
        bodies_->Rotations()[static_cast<size_t>(index)] = t.Rotation();
    }
}

void MobMovingSystem::ShowBody(int index, const MeshSetShapes& look) {
    if (!ValidSlot(index) || static_cast<size_t>(index) >= mobData_.size()) return;
    MeshRows& bodies = *bodies_;
    const uint16_t lookIndex = bodies.LookIndex(look);
    if (lookIndex == MeshRows::HIDDEN) return;  // no index left to name it
    const auto slot = static_cast<size_t>(index);
    const Transform& t = *mobData_[slot].mobTransform;
    bodies.Looks()[slot] = lookIndex;
    bodies.Positions()[slot] = t.Position();
    bodies.Rotations()[slot] = t.Rotation();
    // A body's shapes scale with its handler, whose scale is uniform.
    bodies.Scales()[slot] = t.LossyScale().x;
}

void MobMovingSystem::ResetBody(int index) {
    if (!ValidSlot(index)) return;
    const auto slot = static_cast<size_t>(index);
    blinks_[slot].phase = NONE;
    bodies_->Outlines()[slot] = 0.0f;
    bodies_->Triggers()[slot] = -1.0;
}

void MobMovingSystem::HideBody(int index) {
    if (!ValidSlot(index)) return;
    const auto slot = static_cast<size_t>(index);
    bodies_->Looks()[slot] = MeshRows::HIDDEN;
    blinks_[slot].phase = NONE;  // ends as a routine ends with its object
}

void MobMovingSystem::BlinkBody(int index) {
    if (!ValidSlot(index)) return;
    const auto slot = static_cast<size_t>(index);
    BodyBlink& blink = blinks_[slot];
    // The first step at once, as a routine's first step runs when it starts; a blink under
    // way starts over.
    bodies_->Outlines()[slot] = time().deltaTime * BLINK_SPEED;
    blink.phase = RISING;
    blink.frame = static_cast<uint32_t>(time().frameCount);
    if (!blink.listed) {
        blink.listed = true;
        blinking_.push_back(static_cast<uint32_t>(slot));
    }
}

void MobMovingSystem::TriggerBody(int index) {
    if (ValidSlot(index))
        bodies_->Triggers()[static_cast<size_t>(index)] = time().timeSinceLevelLoad;
}

void MobMovingSystem::StepBlinks() {
    const auto frame = static_cast<uint32_t>(time().frameCount);
    const float step = time().deltaTime * BLINK_SPEED;
    const std::span<float> outlines = bodies_->Outlines();
    for (size_t i = 0; i < blinking_.size();) {
        const uint32_t slot = blinking_[i];
        BodyBlink& blink = blinks_[slot];
        float& alpha = outlines[slot];
        if (blink.phase != NONE && blink.frame != frame) {
            blink.frame = frame;
            // Unclamped on purpose: the last step may overshoot 1 or dip below 0.
            if (blink.phase == RISING && alpha >= 1.0f) blink.phase = FALLING;
            if (blink.phase == RISING) {
                alpha += step;
            } else if (alpha > 0.0f) {
                alpha -= step;
            } else {
                blink.phase = NONE;  // over: the outline keeps its last strength
            }
        }
        if (blink.phase == NONE) {
            blink.listed = false;
            blinking_[i] = blinking_.back();
            blinking_.pop_back();
            continue;
        }
        ++i;
    }
}

void MobMovingSystem::SetRowRadius(int index, float radius) {
    if (!rows_ || index < 0 || static_cast<size_t>(index) >= mobData_.size()) return;
    // As a sphere collider on the handler would be: its radius by the largest scale.
    const Vector3 s = mobData_[static_cast<size_t>(index)].mobTransform->LossyScale();
    rows_->SetRadius(static_cast<uint32_t>(index),
                     radius * std::max({Mathf::Abs(s.x), Mathf::Abs(s.y), Mathf::Abs(s.z)}));
}

// The handler's contact: skipped, as a component would be, once its object went inactive
// earlier in the same dispatch (a row is told even then).
void MobMovingSystem::OnRowStay(TriggerRows& /*rows*/, uint32_t row, const PhysicsHit& other) {
    MobHandler* handler = HandlerAt(row);
    if (!handler || !handler->ActiveAndEnabled() || !handler->IsAlive()) return;
    handler->ContactStay(other);
}

void MobMovingSystem::SetMobDestroyedListener(const std::function<void()>& listener) {
    for (const MobData& data : mobData_)
        data.mobHandler->OnDestroyed.Add(listener);
}

}  // namespace dg
