#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/jobs/transform_access_array.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/trigger_rows.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BulletBehaviour;
class BulletPool;
class MeshRows;
class Transform;

// Moves every shot in flight along its velocity, one call per record on worker threads: its
// position, its row's center, its drawn row and, for a kind drawn by objects, its visual (slot
// `index` of the visuals; empty while idle or drawn as a row).
struct BulletMoveJob {
    Vector3* positions = nullptr;
    const Vector3* velocities = nullptr;
    const uint8_t* idle = nullptr;
    const uint8_t* layers = nullptr;
    std::array<Vector3*, PhysicsSettings::LAYER_COUNT> centers{};  // by layer, null: no block
    Vector3* drawn = nullptr;           // the rows' positions (hidden rows too: never drawn)
    const Transform* parent = nullptr;  // the records' parent: the system's transform
    float deltaTime = 0.0f;

    // Record i's arrays and rows; `local`: its point under the parent, for a copy.
    void Move(size_t i, Vector3& local);
    void Execute(int index);
    void Execute(int index, TransformAccess& visual);
};

// One shot by the firing protocol: which pool's visual, from where, along what, and the
// numbers the record carries.
struct BulletShot {
    int pool = 0;
    Vector3 muzzle{};
    Vector3 direction{};  // stored as given: its length scales the speed and the knock-back
    float speed = 0.0f;
    float damage = 0.0f;
    float knockback = 0.0f;
    float range = 0.0f;  // blast radius handed to the visual
    int layer = 0;
    const char* source = "";  // the kind of module firing (WeaponKind); "" for a mob
};

// Owns every bullet record as a row of flat arrays, moves them all in one parallel job per
// frame and retires those that flew too long. A record is placed as a child of the system's
// transform would be, and its trigger sphere is row `index` of the block of its layer (one
// block per layer a shot was fired on, the row enabled in that block only while it flies).
// The hit is the block's stay. A kind drawn as rows is row `index` of the system's MeshRows
// while it flies (hidden otherwise); a kind drawn by objects has its pooled visual follow it.
class BulletSystem : public Component, public TriggerRowsListener {
    DG_COMPONENT(BulletSystem)
public:
    static constexpr float AGE_STEP = 0.15f;
    static constexpr float AGE_PERIOD = 0.5f;
    static constexpr float LIFE = 2.0f;     // in ageing passes of 0.15, not seconds
    static constexpr float RADIUS = 0.35f;  // of every shot's trigger sphere

    int records = 0;  // template setting: how many shots may fly at once

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The firing protocol: take a visual (a row's or a copy), take the free record with the
    // lowest index, arm, place and launch it. False when nothing was fired: not started, a
    // layer out of range, no pool manager or pool, an empty pool, or no free record (then the
    // visual goes straight back to its pool).
    bool Fire(const BulletShot& shot);
    // Ends a shot: frees its record, sends its visual home and takes its row out of contacts.
    // False (nothing changes) for a record not in flight or out of range.
    bool Retire(int index);
    // Retire for the shot a block's row holds: refused (false) when that record no longer
    // flies in this block (retired, or fired again on another layer, earlier in a dispatch).
    bool RetireRow(const TriggerRows& rows, uint32_t row);
    // The free record with the lowest index, or -1 when every record is in flight.
    int FreeRecord() const;

    // The system whose shots a block holds; null for any other block.
    static BulletSystem* Owner(const TriggerRows& rows);

    bool Generated() const { return generated_; }
    int Capacity() const { return static_cast<int>(idle_.size()); }
    int InFlight() const { return Capacity() - freeCount_; }
    // Per record; an index out of range reads as an idle record.
    bool Flying(int index) const { return InRange(index) && !idle_[At(index)]; }
    Vector3 PositionOf(int index) const { return Get(positions_, index); }
    Vector3 VelocityOf(int index) const { return Get(velocities_, index); }
    Vector3 DirectionOf(int index) const { return Get(directions_, index); }
    float DamageOf(int index) const { return Get(damage_, index); }
    float RangeOf(int index) const { return Get(range_, index); }
    float TimerOf(int index) const { return Get(timer_, index); }
    int LayerOf(int index) const { return InRange(index) ? layers_[At(index)] : 0; }
    // The pooled copy riding on a record of a kind drawn by objects; null otherwise.
    BulletBehaviour* VisualOf(int index) const;
    // The rows drawing the kinds drawn as rows (row i: record i); null before Start.
    const MeshRows* Drawn() const { return drawn_.get(); }
    // The block of a layer's shots; null before a shot was fired on it.
    const TriggerRows* RowsOf(int layer) const;

    void OnRowStay(TriggerRows& rows, uint32_t row, const PhysicsHit& other) override;

private:
    bool InRange(int index) const { return index >= 0 && index < Capacity(); }
    static size_t At(int index) { return static_cast<size_t>(index); }
    template <class T>
    T Get(const std::vector<T>& values, int index) const {
        return InRange(index) ? values[At(index)] : T{};
    }
    TriggerRows* BlockOf(int layer);                             // made on the layer's first shot
    bool HoldsRow(const TriggerRows& rows, uint32_t row) const;  // its record flies there
    TriggerRows* FlyingBlock(int index);         // null for an idle record (or after OnDestroy)
    BulletBehaviour* EffectOf(int index) const;  // a row's kind's effect, from its pool
    void Taken(int index);
    void Freed(int index);
    Routine CheckTimes();

    // The records, by index.
    std::vector<Vector3> positions_;   // world, as a child of the system's transform has it
    std::vector<Vector3> velocities_;  // direction x speed
    std::vector<Vector3> directions_;  // as fired; its height is dropped on a mob hit
    std::vector<float> damage_;
    std::vector<float> knockback_;
    std::vector<float> range_;
    std::vector<float> timer_;
    std::vector<uint8_t> idle_;
    std::vector<uint8_t> layers_;
    std::vector<const char*> sources_;
    std::vector<Ref<BulletBehaviour>> visuals_;
    std::vector<Ref<BulletPool>> pools_;
    TransformAccessArray visualTransforms_;  // slot i: record i's copy while it flies
    std::vector<uint8_t> copies_;            // 1: record i carries a copy (kind drawn by objects)
    int flyingCopies_ = 0;                   // while none, the job walks the arrays alone
    Ref<MeshRows> drawn_;                    // on the system's object, which owns it

    std::vector<uint64_t> freeRecords_;  // bit i: record i is free
    int freeCount_ = 0;                  // bits set
    std::array<std::unique_ptr<TriggerRows>, PhysicsSettings::LAYER_COUNT> blocks_;
    bool generated_ = false;
};

}  // namespace dg
