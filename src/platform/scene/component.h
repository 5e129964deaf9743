#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/object.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace dg {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
class TriggerRows;
class RoutineScheduler;

// Gives a component its class name as text (used by analytics and settings keys, so it must
// be the name written in the source, never a compiler's type name).
#define DG_COMPONENT(Name)                           \
public:                                              \
    static constexpr const char* StaticClassName() { \
        return #Name;                                \
    }                                                \
    const char* ClassName() const override {         \
        return StaticClassName();                    \
    }                                                \
                                                     \
private:

// Puts the live components of a class (between OnEnable and OnDisable) on a list of their
// scene's own, `Scene::Listed<Name>()`, for passes that want every live one without walking
// the hierarchy (the renderer). Write it after DG_COMPONENT; subclasses share the list.
#define DG_LISTED(Name)                               \
public:                                               \
    const std::type_info* ListedAs() const override { \
        return &typeid(Name);                         \
    }                                                 \
                                                      \
private:

// Base of every behaviour attached to a game object.
//
// Lifecycle, in order: Awake (when its object is first active in the hierarchy), OnEnable,
// Start (once, before its first FixedUpdate/Update/LateUpdate), FixedUpdate (each physics
// step), Update, LateUpdate, OnDisable, OnDestroy. Inactive objects and disabled components
// get no updates and no contacts. Override only what you need: the scene calls the update
// hooks only on components whose class overrides them.
class Component : public Object {
public:
    ~Component() override = default;

    virtual const char* ClassName() const { return "Component"; }
    // The class whose scene list this component joins while live (DG_LISTED), or none.
    virtual const std::type_info* ListedAs() const { return nullptr; }

    GameObject& gameObject() const { return *gameObject_; }
    // transform() and scene() are inline, defined with GameObject.
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable.
    bool ActiveAndEnabled() const { return live_; }
    bool Started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // --- timed routines ---------------------------------------------------------------
    // Does nothing (returns an empty handle) when the object is not active.
    RoutineHandle StartRoutine(Routine routine);
    // Leaves the caller's handle as it is: game code that keeps a handle in a field decides
    // itself when to clear it.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // --- lifecycle hooks --------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered after the physics step. `other` is the other side's collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionStay(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}
    // Trigger contacts with a row of a block of trigger spheres (TriggerRows), which has no
    // collider to name: the block and the row.
    virtual void OnRowTriggerEnter(TriggerRows& /*rows*/, uint32_t /*row*/) {}
    virtual void OnRowTriggerStay(TriggerRows& /*rows*/, uint32_t /*row*/) {}
    virtual void OnRowTriggerExit(TriggerRows& /*rows*/, uint32_t /*row*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend class PhysicsWorld;  // contacts go only to classes that take them

    // First, so they sit in the padding at the end of Object: no component grows for them.
    int8_t listSlot_ = -1;    // the scene's list of its class (DG_LISTED), or -1
    uint32_t listIndex_ = 0;  // its place on that list while live
    GameObject* gameObject_ = nullptr;
    uint16_t hooks_ = 0;  // which update and contact hooks the concrete class overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    int routineCount_ = 0;
};

namespace detail {
enum HookBits : uint16_t {
    FixedUpdateHook = 1,
    UpdateHook = 2,
    LateUpdateHook = 4,
    TriggerEnterHook = 8,
    TriggerStayHook = 16,
    TriggerExitHook = 32,
    CollisionEnterHook = 64,
    CollisionStayHook = 128,
    CollisionExitHook = 256,
    RowTriggerEnterHook = 512,
    RowTriggerStayHook = 1024,
    RowTriggerExitHook = 2048,
};

template <class T>
constexpr uint16_t HookMask() {
    uint16_t mask = 0;
    auto overrides = [&](bool same, uint16_t bit) {
        if (!same) mask |= bit;
    };
    overrides(std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>,
              FixedUpdateHook);
    overrides(std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>, UpdateHook);
    overrides(std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>,
              LateUpdateHook);
    overrides(std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>,
              TriggerEnterHook);
    overrides(std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>,
              TriggerStayHook);
    overrides(std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>,
              TriggerExitHook);
    overrides(
        std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)>,
        CollisionEnterHook);
    overrides(std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)>,
              CollisionStayHook);
    overrides(std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>,
              CollisionExitHook);
    overrides(
        std::is_same_v<decltype(&T::OnRowTriggerEnter), decltype(&Component::OnRowTriggerEnter)>,
        RowTriggerEnterHook);
    overrides(
        std::is_same_v<decltype(&T::OnRowTriggerStay), decltype(&Component::OnRowTriggerStay)>,
        RowTriggerStayHook);
    overrides(
        std::is_same_v<decltype(&T::OnRowTriggerExit), decltype(&Component::OnRowTriggerExit)>,
        RowTriggerExitHook);
    return mask;
}
}  // namespace detail

}  // namespace dg

// Component::GetComponent and friends are defined with GameObject; including it here means no
// file can use them with only the declaration in sight.
#include "platform/scene/game_object.h"
