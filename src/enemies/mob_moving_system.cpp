#include "enemies/mob_moving_system.h"

#include "enemies/mob_handler.h"
#include "enemies/objects_generator.h"
#include "platform/jobs/parallel_for.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/random.h"
#include "services/camera_config.h"
#include "services/game_config.h"

namespace dg {

void DirectionJob::Execute(int index, TransformAccess& target) {
    if (!target.Valid()) return;
    (*Directions)[index] = (target.Position() - (*Positions)[index]).Normalized();
}

void MoveJob::Execute(int index, TransformAccess& handler) {
    const Vector3 d = (*Directions)[index];
    const Vector3 p = handler.Position() + d * DeltaTime * (*Speeds)[index];
    handler.SetPosition(p);
    // A (near) zero direction keeps the rotation instead of snapping to identity.
    if (d.SqrMagnitude() > 0.01f) handler.SetRotation(Quaternion::LookRotation(d, Vector3::up()));
    (*Positions)[index] = p;
}

void MobMovingSystem::Awake() {
    _mobData.clear();
    if (ObjectsGenerator* generator = handlersGenerator.get()) {
        createdToken_ = generator->OnObjectCreated.Add([this](GameObject& go) { MobCreated(go); });
        finishedToken_ = generator->OnFinished.Add([this] { StartMoving(); });
    }
}

void MobMovingSystem::OnDestroy() {
    if (ObjectsGenerator* generator = handlersGenerator.get()) {
        generator->OnObjectCreated.Remove(createdToken_);
        generator->OnFinished.Remove(finishedToken_);
    }
    if (!generated) return;
    _positions.Dispose();
    _directions.Dispose();
    _speeds.Dispose();
    _transformAccessArray.Dispose();
    _targetAccessArray.Dispose();
    generated = false;
}

void MobMovingSystem::MobCreated(GameObject& mobObject) {
    MobData data;
    data.mobHandler = mobObject.GetComponent<MobHandler>();
    data.mobObject = &mobObject;
    data.mobTransform = &mobObject.transform();
    data.mobIndex = static_cast<int>(_mobData.size());
    if (!data.mobHandler) return;  // not a handler template: it gets no slot
    _mobData.push_back(data);
    data.mobHandler->Destroyed = true;
    mobObject.SetActive(false);
}

void MobMovingSystem::StartMoving() {
    if (generated) return;  // a second pass would leave its handlers without slots
    const int n = static_cast<int>(_mobData.size());
    _transformAccessArray = TransformAccessArray(n);
    _targetAccessArray = TransformAccessArray(n);
    _positions = NativeArray<Vector3>(n);
    _directions = NativeArray<Vector3>(n);
    _speeds = NativeArray<float>(n);
    const Vector3 craft = playerTransform ? playerTransform->Position() : Vector3::zero();
    for (int i = 0; i < n; ++i) {
        Transform* t = _mobData[static_cast<size_t>(i)].mobTransform;
        _transformAccessArray.Add(t);
        _targetAccessArray.Add(playerTransform.get());
        _speeds[i] = 0.0f;
        _directions[i] = (craft - t->Position()).Normalized();
        _positions[i] = t->Position();
    }
    StartRoutine(CheckObjectsClose(kStrayCheckPeriod));
    generated = true;
}

void MobMovingSystem::Update() {
    if (!generated || GameConfig::Pause()) return;
    DirectionJob direction;
    direction.Directions = &_directions;
    direction.Positions = &_positions;
    JobHandle aimed = ScheduleParallelFor(_targetAccessArray, direction);

    MoveJob move;
    move.Positions = &_positions;
    move.Directions = &_directions;
    move.Speeds = &_speeds;
    move.DeltaTime = time().deltaTime;
    JobHandle moved = ScheduleParallelFor(_transformAccessArray, move, aimed);
    Complete(moved);
}

Routine MobMovingSystem::CheckObjectsClose(float timer) {
    while (true) {
        ReturnStrays();
        co_await Wait(timer);
    }
}

void MobMovingSystem::ReturnStrays() {
    if (GameConfig::Pause() || !playerTransform || !generated) return;
    const Vector3 p = playerTransform->Position();
    const CameraConfig* camera = CameraConfig::instance.get();
    const float s = camera ? camera->Distance / 80.0f : 1.0f;
    for (const MobData& data : _mobData) {
        if (data.mobHandler->Destroyed) continue;
        const Vector3 q = _positions[data.mobIndex];
        if (Mathf::Abs(p.x - q.x) <= s * activeRadius.x &&
            Mathf::Abs(p.z - q.z) <= s * activeRadius.z)
            continue;
        const float a = static_cast<float>(engine().random().Range(0, 360)) * Mathf::Deg2Rad;
        data.mobHandler->BordersExit();
        // The ring follows the authored radius, not the camera distance.
        data.mobTransform->SetPosition(p + Vector3{Mathf::Cos(a), 0.0f, Mathf::Sin(a)} *
                                               (0.8f * activeRadius.x));
    }
}

std::vector<MobData> MobMovingSystem::GetHandlers(int count) {
    std::vector<MobData> handlers;
    for (const MobData& data : _mobData) {
        if (static_cast<int>(handlers.size()) >= count) break;
        if (!data.mobHandler->Destroyed) continue;
        data.mobObject->SetActive(true);
        handlers.push_back(data);
    }
    return handlers;
}

void MobMovingSystem::ChangeMobSpeed(int index, float speed) {
    if (index >= 0 && index < _speeds.Length()) _speeds[index] = speed;
}

void MobMovingSystem::ChangeMobTarget(int index, Transform* target) {
    _targetAccessArray.Set(index, target);
}

void MobMovingSystem::ChangeMobDirection(int index, Vector3 direction) {
    if (index >= 0 && index < _directions.Length()) _directions[index] = direction;
}

void MobMovingSystem::SetMobDestroyedListener(const std::function<void()>& listener) {
    for (const MobData& data : _mobData)
        data.mobHandler->OnDestroyed.Add(listener);
}

}  // namespace dg
