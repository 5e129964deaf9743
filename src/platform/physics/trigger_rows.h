#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vector3.h"

namespace dg {

class Collider;
class PhysicsWorld;
class TriggerRows;

// One side of a contact, or one result of a query: a collider, or a row of a block.
struct PhysicsHit {
    Collider* collider = nullptr;
    TriggerRows* rows = nullptr;  // set for a row (collider is then nullptr)
    uint32_t row = 0;

    bool IsRow() const { return rows != nullptr; }
    friend bool operator==(const PhysicsHit&, const PhysicsHit&) = default;
};

// The contact phases a block's listener takes; the others are not made for its rows (a crowd
// that only takes stays makes no enter events).
enum RowPhases : uint8_t {
    RowEnterPhase = 1,
    RowStayPhase = 2,
    RowExitPhase = 4,
    AllRowPhases = 7,
};

// Hears the row side of a block's contacts, in the order a world of twin colliders would
// call them (see TriggerRows). `other` is the other side: a collider or another row.
class TriggerRowsListener {
public:
    virtual void OnRowEnter(TriggerRows& /*rows*/, uint32_t /*row*/, const PhysicsHit& /*other*/) {}
    virtual void OnRowStay(TriggerRows& /*rows*/, uint32_t /*row*/, const PhysicsHit& /*other*/) {}
    virtual void OnRowExit(TriggerRows& /*rows*/, uint32_t /*row*/, const PhysicsHit& /*other*/) {}

protected:
    ~TriggerRowsListener() = default;
};

// A block of trigger spheres on one layer, held as flat arrays by their owner (a crowd, a
// flight of shots) instead of one object each. A row behaves exactly as a trigger
// SphereCollider on its own kinematic Rigidbody on the block's layer: it pairs with
// colliders and rows whose layers collide, never as a solid pair; its contacts come in the
// same order (enabling a row takes its registration stamp from the colliders' counter);
// disabling it forgets its contacts without exit calls. The collider side of a contact with a
// row is told through Component::OnRowTrigger…; the row side goes to the listener.
//
// The owner writes centers and radii in place. Writes through the spans (a job) are seen by
// the next step, or by the next query after NoteRowsChanged(); SetCenter/SetRadius are seen by
// the next query, as a moved transform is. Rows are addressed 0..Capacity()-1; an index out
// of range is rejected (the call returns false and changes nothing).
//
// The block registers with the world when made and leaves it when destroyed, taking its
// rows out (contacts forgotten, events of a dispatch under way that name it dropped). A
// world that goes first leaves the block detached: its rows can no longer be enabled.
class TriggerRows {
public:
    TriggerRows(PhysicsWorld& world, int layer, uint32_t capacity,
                TriggerRowsListener* listener = nullptr, uint8_t phases = AllRowPhases);
    ~TriggerRows();
    TriggerRows(const TriggerRows&) = delete;
    TriggerRows& operator=(const TriggerRows&) = delete;

    uint32_t Capacity() const { return static_cast<uint32_t>(centers_.size()); }
    int Layer() const { return layer_; }
    uint8_t Phases() const { return phases_; }
    TriggerRowsListener* Listener() const { return listener_; }
    // Still registered with a world (false once the world is gone).
    bool Attached() const { return world_ != nullptr; }

    // Written in place, each row by whoever owns it (a parallel job writes only its own rows).
    std::span<Vector3> Centers() { return centers_; }
    std::span<float> Radii() { return radii_; }
    std::span<const Vector3> Centers() const { return centers_; }
    std::span<const float> Radii() const { return radii_; }
    // After the spans were written between steps: the next query reads every row again.
    void NoteRowsChanged();

    // One write between steps (a knock-back), seen by the next query.
    bool SetCenter(uint32_t row, Vector3 center);
    bool SetRadius(uint32_t row, float radius);

    // Taking part in contacts and queries. Enabling an enabled row, or disabling a disabled
    // one, does nothing and returns true.
    bool Enable(uint32_t row);
    bool Disable(uint32_t row);
    bool Enabled(uint32_t row) const { return row < Capacity() && slots_[row] >= 0; }
    uint32_t EnabledCount() const { return enabled_; }

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_;
    int layer_;
    TriggerRowsListener* listener_;
    uint8_t phases_;
    uint32_t enabled_ = 0;
    int32_t block_ = -1;  // its place in the world's list of blocks
    std::vector<Vector3> centers_;
    std::vector<float> radii_;
    std::vector<int32_t> slots_;  // place in the world's registration list, or -1
    std::vector<uint32_t> stamps_;
};

}  // namespace dg
