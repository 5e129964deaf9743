#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/jobs/native_array.h"
#include "platform/jobs/transform_access_array.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/trigger_rows.h"
#include "platform/render/mesh_rows.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class GameObject;
class MobHandler;
class ObjectsGenerator;
class Transform;

struct MobData {
    Transform* mobTransform = nullptr;
    GameObject* mobObject = nullptr;
    MobHandler* mobHandler = nullptr;
    int mobIndex = 0;  // the handler's slot in the batch arrays
};

// Aims each slot at its target; a slot without a target keeps its last direction.
struct DirectionJob {
    NativeArray<Vector3>* directions = nullptr;
    const NativeArray<Vector3>* positions = nullptr;
    // The target most slots share, and its position read before the job.
    const Transform* commonTarget = nullptr;
    Vector3 commonTargetPosition{};
    void Execute(int index, TransformAccess& target);
};

// Moves and turns each handler along its direction, and puts its row where the physics would
// have read its collider: the position read back through the handler's transform (its parent
// rounds the write), not the position written. Its drawn row (an ordinary body's) takes the
// handler's new pose in the same pass.
struct MoveJob {
    NativeArray<Vector3>* positions = nullptr;
    const NativeArray<Vector3>* directions = nullptr;
    const NativeArray<float>* speeds = nullptr;
    std::span<Vector3> rowCenters;
    std::span<Vector3> bodyPositions;
    std::span<Quaternion> bodyRotations;
    float deltaTime = 0.0f;
    void Execute(int index, TransformAccess& handler);
};

// Aims then moves each handler, in one pass over the handlers: a slot's aim reads only its
// own position and its target (the craft or none, never another handler), so doing both per
// slot gives the bits of the two passes one after the other, at half the trips to memory.
struct AimAndMoveJob {
    DirectionJob aim;
    MoveJob move;
    const TransformAccessArray* targets = nullptr;
    void Execute(int index, TransformAccess& handler) {
        TransformAccess target((*targets)[index]);
        aim.Execute(index, target);
        move.Execute(index, handler);
    }
};

// Moves every mob in one batched pass per frame: a fixed set of handlers (made once by the
// handler generator) with their positions, directions and speeds in flat arrays, and one
// parallel job per frame that aims and moves them. Every 0.3 s mobs that strayed outside the
// active box around the craft are told so and put back on a ring around it.
//
// The handlers' contact spheres are rows of one block (row = slot), on the handler objects'
// layer: a row is enabled while its handler is active, sits at its handler's position and takes
// its contacts for it (the listener's stay is the handler's contact). The ordinary bodies are
// drawn from a MeshRows on the system's object, a row per slot at its handler's pose, hidden
// while the slot carries none; the hit blink and the "Reset" glow light that row.
class MobMovingSystem : public Component, public TriggerRowsListener {
    DG_COMPONENT(MobMovingSystem)
public:
    static constexpr float STRAY_CHECK_PERIOD = 0.3f;

    // Scene settings, set before the object is activated.
    Vector3 activeRadius{50.0f, 0.0f, 40.0f};
    Ref<Transform> playerTransform;
    Ref<ObjectsGenerator> handlersGenerator;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void MobCreated(GameObject& mobObject);
    void StartMoving();
    // Up to `count` free handlers, activated, in slot order. Their Destroyed flag stays set:
    // the caller clears it for each handler it fills. The second form replaces the contents
    // of `handlers`, for a caller that keeps one buffer across frames.
    std::vector<MobData> GetHandlers(int count);
    void GetHandlers(int count, std::vector<MobData>& handlers);
    void ChangeMobSpeed(int index, float speed);
    // The craft or nothing: a slot is aimed and moved in one go, so a target must never be
    // one of the handlers.
    void ChangeMobTarget(int index, Transform* target);
    void ChangeMobDirection(int index, Vector3 direction);
    void SetMobDestroyedListener(const std::function<void()>& listener);

    // The handler of a slot's row (nullptr out of range or before the slots are made).
    MobHandler* HandlerAt(uint32_t row) const;
    // The mob handler a contact side or query result stands for: a row of a crowd's block, or
    // a collider on a handler's object; nullptr for anything else.
    static MobHandler* HandlerOf(const PhysicsHit& hit);
    // The transform a query result stands for: a row's handler's, or the collider's own.
    static Transform* TransformOf(const PhysicsHit& hit);

    // Row upkeep, called by the handlers: enabled as the handler becomes active (the row's
    // stamp is taken then), disabled as it goes inactive, put where its transform is after
    // a move between steps, sized as its collider sphere would be.
    void RowActive(int index, bool active);
    void SyncRow(int index);
    void SetRowRadius(int index, float radius);
    const TriggerRows* Rows() const { return rows_.get(); }

    // The drawn rows of ordinary bodies, called by the handlers: shown with a kind's look at
    // the handler's pose (with its handler, or at the spawn after ResetBody unlit it), hidden at
    // the death, the silent removal and whenever the handler goes inactive (RowActive), blinked
    // by a hit as a body's outline is, and given the "Reset" trigger's time.
    void ShowBody(int index, const MeshSetShapes& look);
    void ResetBody(int index);
    void HideBody(int index);
    void BlinkBody(int index);
    void TriggerBody(int index);
    const MeshRows* Bodies() const { return bodies_.get(); }

    // Lists to query mobs into, lent and given back: kept from one use to the next, so a blast
    // per shot allocates nothing. The scene's first movement system is its service for them.
    std::vector<PhysicsHit> BorrowHits();
    void ReturnHits(std::vector<PhysicsHit> hits);

    void OnRowStay(TriggerRows& rows, uint32_t row, const PhysicsHit& other) override;

    bool Generated() const { return generated_; }
    const std::vector<MobData>& Mobs() const { return mobData_; }
    Vector3 Position(int index) const { return positions_[index]; }
    Vector3 Direction(int index) const { return directions_[index]; }
    float Speed(int index) const { return speeds_[index]; }
    Transform* Target(int index) const { return targetAccessArray_[index]; }

private:
    // A row's hit blink: the outline strength rises by deltaTime × 8 a frame to 1 or more,
    // then falls to 0 or less, one step a frame from the frame after the hit (as a routine
    // started by the hit would step).
    struct BodyBlink {
        uint32_t frame = 0;  // the frame of its last step (the hit's is the first)
        uint8_t phase = 0;   // NONE, RISING or FALLING
        bool listed = false;
    };
    static constexpr uint8_t NONE = 0, RISING = 1, FALLING = 2;
    static constexpr float BLINK_SPEED = 8.0f;

    Routine CheckObjectsClose(float timer);
    void ReturnStrays();
    void StepBlinks();
    bool ValidSlot(int index) const {
        return bodies_ && index >= 0 && static_cast<size_t>(index) < blinks_.size();
    }

    std::vector<MobData> mobData_;
    std::unique_ptr<TriggerRows> rows_;
    Ref<MeshRows> bodies_;
    std::vector<BodyBlink> blinks_;   // one per slot
    std::vector<uint32_t> blinking_;  // the slots listed in blinks_, kept at one per slot
    std::vector<std::vector<PhysicsHit>> spareHits_;
    NativeArray<Vector3> positions_;
    NativeArray<Vector3> directions_;
    NativeArray<float> speeds_;
    TransformAccessArray transformAccessArray_;
    TransformAccessArray targetAccessArray_;
    bool generated_ = false;
    EventToken createdToken_ = 0;
    EventToken finishedToken_ = 0;
};

}  // namespace dg
