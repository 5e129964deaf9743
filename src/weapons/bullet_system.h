#pragma once

#include <cstdint>
#include <vector>

#include "platform/jobs/native_array.h"
#include "platform/jobs/transform_access_array.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "weapons/bullet_data.h"

namespace dg {

class GameObject;
class ObjectsGenerator;

// Moves every bullet record along its velocity; one call per record, on worker threads.
struct BulletMoveJob {
    NativeArray<Vector3>* positions = nullptr;
    const NativeArray<Vector3>* directions = nullptr;
    float deltaTime = 0.0f;

    void Execute(int index, TransformAccess& transform);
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

// Owns every bullet record, made once at start by its generator, moves them all in one
// parallel job per frame and retires those that flew too long.
class BulletSystem : public Component {
    DG_COMPONENT(BulletSystem)
public:
    static constexpr float AGE_STEP = 0.15f;
    static constexpr float AGE_PERIOD = 0.5f;

    Ref<ObjectsGenerator> handlersGenerator;  // its first template is the record

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The free record with the lowest index; none when every record is in flight.
    BulletData* GetBullet();
    // Kept by the records themselves, so finding a free one is a look at a few words of bits
    // rather than a walk over every record.
    void RecordTaken(int index);
    void RecordFreed(int index);
    // Records in flight, as the records have told.
    int InFlight() const { return static_cast<int>(bulletData_.size()) - freeCount_; }
    void SetBulletParams(Vector3 direction, Vector3 position, float speed, int index);
    void BulletCreated(GameObject& bullet);
    void StartMoving();

    // The firing protocol: pop a visual, take a free record, arm, place and launch it. False
    // when nothing was fired: no pool manager or pool, an empty pool, or no free record (then
    // the visual goes straight back to its pool).
    bool Fire(const BulletShot& shot);

    const std::vector<BulletData>& Bullets() const { return bulletData_; }
    bool Generated() const { return generated_; }
    Vector3 PositionOf(int index) const { return positions_[index]; }
    Vector3 VelocityOf(int index) const { return directions_[index]; }

private:
    Routine CheckTimes();

    std::vector<BulletData> bulletData_;
    std::vector<uint64_t> freeRecords_;  // bit i: record i is (probably) free
    int freeCount_ = 0;                  // bits set
    NativeArray<Vector3> positions_;
    NativeArray<Vector3> directions_;
    TransformAccessArray transformAccessArray_;
    bool generated_ = false;
};

}  // namespace dg
