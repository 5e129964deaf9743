#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/trigger_rows.h"

namespace dg {

class Scene;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

// The physics of one scene: the colliders and bodies taking part, the contacts between them
// and the queries.
//
// A step (called by the scene once per fixed step, after the FixedUpdate hooks):
//   1. bodies: pending MovePosition/MoveRotation, then dynamic bodies are integrated;
//   2. every collider's pose is read from its transform;
//   3. a grid on x–z finds the overlapping pairs; a pair counts when its colliders belong to
//      different bodies (or one has none but the other has one), their layers collide in the
//      matrix, and either one is a trigger (a trigger contact) or neither is and at least one
//      body is dynamic (a collision: the pair is pushed apart and loses its closing speed);
//   4. contacts are compared with the previous step's and the callbacks run on the main
//      thread: enter on the first step of an overlap, stay on EVERY step of it (the first one
//      included), exit on the first step without it.
//
// Callbacks (OnTriggerEnter/Stay/Exit, OnCollisionEnter/Stay/Exit) go, for each pair in
// registration order of its colliders (the earlier collider's side first), to every component
// of the collider's object and then of the object holding its body when that is another
// object. A component that is disabled or whose object is inactive by then is skipped; the
// other side of the pair still gets its call. Callbacks may destroy, deactivate or move
// objects and enable or disable colliders: the pass runs on a snapshot. A collider that
// leaves the world (disabled, deactivated, destroyed) has its contacts forgotten without exit
// calls; an object destroyed by a callback still gets this frame's calls (destruction takes
// effect at the end of the frame).
//
// Queries include triggers, ignore the collision matrix, filter by layer mask only and never
// find inactive objects or disabled colliders. They see current transforms: poses are read
// again whenever any transform of the scene was written since they were last read. Results
// come in registration order of the colliders (rays: by distance, ties in registration
// order). Ray casts do not hit a collider whose inside holds the ray's origin.
//
// Blocks of trigger spheres held as rows (TriggerRows) take part as twin trigger colliders on
// kinematic bodies would; only the …Hits queries return them.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // One physics step: simulate, then dispatch the contact callbacks.
    void Step(float dt);
    // Reads every pose again now (queries do this by themselves when transforms changed; call
    // this after changing only a collider's radius, size or center between steps).
    void SyncTransforms();

    // --- queries ----------------------------------------------------------------------------
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t mask = ALL_LAYERS);
    // The same into `results` (emptied first), whose capacity is reused: no allocation once
    // it has held the most a caller meets.
    void OverlapSphere(Vector3 center, float radius, int32_t mask, std::vector<Collider*>& results);
    // Lists to query into, lent and given back: their memory is kept from one use to the
    // next, and a list lent while another is out (a query made while walking the results of
    // another) is simply a second one.
    std::vector<Collider*> BorrowList();
    void ReturnList(std::vector<Collider*> list);
    // Fills `results` from the front; returns how many (the rest are dropped, slots past the
    // count keep what they held).
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              int32_t mask = ALL_LAYERS);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion orientation = Quaternion::Identity(),
                                      int32_t mask = ALL_LAYERS);
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                           Quaternion orientation = Quaternion::Identity(),
                           int32_t mask = ALL_LAYERS);
    // The same overlaps finding rows too (TriggerRows), colliders and rows together in
    // registration order, into `results` (emptied first; its capacity is reused) or from the
    // front of a caller's buffer (returns how many, as the NonAlloc forms).
    void OverlapSphereHits(Vector3 center, float radius, int32_t mask,
                           std::vector<PhysicsHit>& results);
    int OverlapSphereHitsNonAlloc(Vector3 center, float radius, std::span<PhysicsHit> results,
                                  int32_t mask = ALL_LAYERS);
    void OverlapBoxHits(Vector3 center, Vector3 halfExtents, Quaternion orientation, int32_t mask,
                        std::vector<PhysicsHit>& results);
    int OverlapBoxHitsNonAlloc(Vector3 center, Vector3 halfExtents, std::span<PhysicsHit> results,
                               Quaternion orientation = Quaternion::Identity(),
                               int32_t mask = ALL_LAYERS);
    // Rays find colliders only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::INF,
                 int32_t mask = ALL_LAYERS);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::INF,
                                       int32_t mask = ALL_LAYERS);

    // --- state, for tests and benchmarks ---------------------------------------------------
    int ColliderCount() const;
    int BodyCount() const;
    // Enabled rows of all blocks.
    int RowCount() const;
    // Contacts found by the last step (trigger and collision).
    int ContactCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class TriggerRows;
    class Internal;  // the colliders, bodies, grid and contacts: physics_world_internal.h

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void AddBlock(TriggerRows& rows);
    void RemoveBlock(TriggerRows& rows);
    void Register(TriggerRows& rows, uint32_t row);
    void Unregister(TriggerRows& rows, uint32_t row);
    void NoteRowMoved(TriggerRows& rows, uint32_t row);
    void NoteRowsChanged();

    std::unique_ptr<Internal> internal_;
};

}  // namespace dg
