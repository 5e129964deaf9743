#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/service_registry.h"
#include "platform/time/delay_queue.h"
#include "platform/time/routine_scheduler.h"
#include "platform/time/time.h"

namespace dg {

class Engine;
class PhysicsWorld;

// The live components of one listed class (DG_LISTED) in a scene, in no particular order.
// Read it by index and ask size() each step: a component that leaves the list meanwhile has
// the last one moved into its place, one that joins is added at the end.
template <class T>
class ListedComponents {
public:
    explicit ListedComponents(const std::vector<Component*>* list) : list_(list) {}
    size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) const { return static_cast<T&>(*(*list_)[i]); }

private:
    const std::vector<Component*>* list_;
};
namespace detail {
struct ScenePoses;
}

// One loaded scene: it owns every game object in it, runs their lifecycle and drives one
// frame at a time.
//
// A frame (Tick): zero or more fixed steps (each: pending Starts, FixedUpdate, physics
// simulation, contact callbacks), then pending Starts and Update, then routines, then pending
// Starts and LateUpdate, then due delays, then deferred destruction.
//
// Start runs in the order components were enabled, and always before the component's first
// FixedUpdate, Update or LateUpdate: pending Starts are flushed before each of those phases.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, Clock delayClock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    DelayQueue& delays() { return delays_; }
    PhysicsWorld& physics() { return *physics_; }
    // The scene-wide services (one per type); gone with the scene.
    ServiceRegistry& services() { return services_; }
    template <class T>
    T* Service() const {
        return services_.Get<T>();
    }

    // --- creating and destroying ---------------------------------------------------------
    // A new empty, active object (at the parent's origin when a parent is given).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies of a template. The copy's Awake/OnEnable run before these return; Start later.
    // Under a parent: the template's transform values are taken as local values.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // At a world pose, then attached to the parent keeping that pose.
    GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // At a world position with the template's own rotation.
    GameObject& Instantiate(const Prefab& prefab, Vector3 position);
    // The template's components, read without copying the template into play: a copy built
    // once per scene under an inactive holder, never awoken.
    const GameObject& PeekTemplate(const Prefab& prefab);

    // Takes effect at the end of the frame; children go too. Until then the object still
    // exists; afterwards every Ref to it tests false. Destroying twice does nothing.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Lifecycle callbacks are held back between BeginBuild and EndBuild (nestable); EndBuild
    // then runs Awake and OnEnable on the active objects made meanwhile, in creation order.
    void BeginBuild();
    void EndBuild();

    // --- finding -------------------------------------------------------------------------
    // Active objects only, in creation order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // The live components of T, a class with DG_LISTED (its subclasses included): each joins
    // when its OnEnable is due and leaves when its OnDisable is (disabled, deactivated itself
    // or through an ancestor, destroyed, the scene unloaded), so none is ever dead.
    template <class T>
    ListedComponents<T> Listed() const;
    // Puts the list of T back in memory order (by component address) once many of its entries
    // have joined or left since it was last ordered: a pass over a long list then reads the
    // components as they lie in memory, not as deaths and respawns shuffled them. Cheap when
    // the list is still nearly in order; never allocates. For passes that do not care about
    // the list's order (the renderer).
    template <class T>
    void OrderListed();
    // Starts a new round of object notes (GameObject::Note): those of earlier rounds read 0.
    uint16_t BeginNoteRound();

    // --- the frame ---------------------------------------------------------------------------
    // One frame of `unscaledDeltaTime` real seconds; game time advances by it times the
    // clock's timeScale.
    void Tick(float unscaledDeltaTime);
    void FlushStarts();
    void FlushDestroyed();

    // Set by the render layer's camera component.
    Component* MainCamera() const { return mainCamera_.get(); }
    void SetMainCamera(Component* camera) { mainCamera_ = camera; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct detail::ScenePoses;  // the engine's side of the moved list (scene_poses.h)

    void ActivityChanged(GameObject& root);
    void AwakeAndEnable(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // The list of the class `type` names (creating it), or -1 for none.
    int8_t ListSlot(const std::type_info* type);
    void OrderList(const std::type_info& type);
    void JoinList(Component& c);
    void LeaveList(Component& c);
    void RegisterHooks(Component& c);
    void MarkDestroyPending(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void RunHook(std::vector<Component*>& list, void (Component::*hook)());
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void NoteMoved(Transform& t);
    // Empties the moved list; the transforms on it are put on it again by their next write.
    void ForgetMoved() {
        moved_.clear();
        ++moveEpoch_;
    }
    void DropMoved();  // the list cannot be trusted: everything is read again

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    Time time_;
    RoutineScheduler routines_;
    DelayQueue delays_;
    std::unique_ptr<PhysicsWorld> physics_;
    ServiceRegistry services_;
    double accumulator_ = 0.0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> fixedList_, updateList_, lateList_;
    // The listed classes' live components (DG_LISTED), one list per class in listTypes_'
    // order. A deque: a new class's list leaves the others where they are.
    static constexpr size_t MAX_LISTED_CLASSES = 32;
    std::vector<const std::type_info*> listTypes_;
    std::deque<std::vector<Component*>> lists_;
    // Per list: entries that joined or left since it was last put in memory order.
    std::array<uint32_t, MAX_LISTED_CLASSES> listChurn_{};
    uint16_t noteRound_ = 0;
    // Plain pointers, taken off when their component dies (a Ref would give every component
    // a token of its own); FlushDestroyed frees nothing while a batch of starts runs.
    std::vector<Component*> pendingStarts_;
    int flushingStarts_ = 0;
    static constexpr size_t KEPT_STARTS = 1024;  // room kept for the starts queued in a frame
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    bool anyDestroyed_ = false;

    int buildDepth_ = 0;
    std::vector<GameObject*> builtObjects_;
    // ActivityChanged's subtree lists, one per nesting level (an OnEnable may activate other
    // objects), kept so that activating and deactivating in play allocates nothing. A deque:
    // adding a level leaves the lists of the levels below in place.
    std::deque<std::vector<GameObject*>> subtrees_;
    size_t subtreeDepth_ = 0;
    GameObject* templateHolder_ = nullptr;
    std::unordered_map<const Prefab*, GameObject*> peeked_;
    Ref<Component> mainCamera_;
    uint64_t bulkPoseVersion_ = 0;
    uint64_t hierarchyVersion_ = 0;  // the last hierarchy stamp handed out
    // Transforms written since the physics last took the list; each at most once (its
    // movedEpoch_ equals moveEpoch_ while it is on the list).
    static constexpr size_t MAX_MOVED = 4096;
    std::vector<Transform*> moved_;
    uint64_t moveEpoch_ = 1;
};

template <class T>
ListedComponents<T> Scene::Listed() const {
    for (size_t i = 0; i < listTypes_.size(); ++i) {
        if (*listTypes_[i] == typeid(T)) return ListedComponents<T>(&lists_[i]);
    }
    return ListedComponents<T>(nullptr);
}

template <class T>
void Scene::OrderListed() {
    OrderList(typeid(T));
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (const auto& o : objects_) {
        if (!o || !o->ActiveInHierarchy() || !o->IsAlive()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o || !o->ActiveInHierarchy() || !o->IsAlive()) continue;
        for (auto* t : o->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}

}  // namespace dg
