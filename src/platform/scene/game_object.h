#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

class Collider;
class Scene;

// A node of the scene: a name, its own active flag, a physics layer (0–31), a transform and an
// ordered list of components. The scene owns it; Scene::Destroy removes it at the end of the
// frame.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const;  // empty when it has none
    void SetTag(std::string tag);
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Own flag. Setting the flag it already has does nothing. OnEnable/OnDisable run at once
    // on every component whose effective activity changes, descendants included.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    // This object and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    bool DestroyPending() const { return destroyPending_; }

    // --- components ---------------------------------------------------------------------
    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    // First component of the type (a component destroyed this frame is still found).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Scratch for a pass that wants one value per object for a while (the renderer's glow of
    // a frame): what SetNote left in the same round of Scene::BeginNoteRound, else 0.
    float Note(uint16_t round) const { return noteRound_ == round ? note_ : 0.0f; }
    void SetNote(uint16_t round, float value) {
        noteRound_ = round;
        note_ = value;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class PhysicsWorld;
    Component& Attach(std::unique_ptr<Component> component, uint16_t hooks);
    template <class T, class Fn>
    static bool VisitDepthFirst(const GameObject& go, bool includeInactive, Fn&& fn);

    // First, so they sit in the padding at the end of Object: no object grows for them.
    uint16_t noteRound_ = 0;  // 0: never noted
    float note_ = 0.0f;
    // What the contact and hook passes read of every object comes first, and its
    // transform's pose right after: the passes over thousands of objects touch few lines.
    std::vector<std::unique_ptr<Component>> components_;
    // The hooks any of its components' classes override: the physics makes no contact event
    // that no component on either side would take.
    uint16_t hooks_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool pendingBuild_ = false;  // made inside Scene::BeginBuild/EndBuild, callbacks held back
    // 0 to 31, in the padding after the flags: a whole int took the object into the next size
    // of heap block (crowds hold three objects per mob).
    int8_t layer_ = 0;
    Scene* scene_;
    Transform transform_;
    Collider* firstCollider_ = nullptr;  // the registered ones, linked through the colliders
    std::string name_;
    // Few objects have a tag (the camera, the craft's modules): none costs a pointer.
    std::unique_ptr<std::string> tag_;
};

// --- template implementations -------------------------------------------------------------

namespace detail {
// Whether components of c's class are T, answered by one dynamic_cast per class and then
// remembered: most lookups ask objects that hold no T, and a failed cast walks the class tree
// and compares type names. Each thread keeps its own answers, in plain storage with nothing to
// destroy, so a lookup made from a destructor that runs at exit still finds them readable.
template <class T>
bool IsA(const Component& c) {
    // Classes remembered per T, more than the game has; beyond that each lookup casts.
    constexpr int KEPT = 256;
    struct Answers {
        const std::type_info* type[KEPT];
        bool is[KEPT];
        int count;
    };
    static_assert(std::is_trivially_destructible_v<Answers>);
    thread_local Answers answers{};
    const std::type_info* type = &typeid(c);
    for (int i = 0; i < answers.count; ++i) {
        if (answers.type[i] == type) return answers.is[i];
    }
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    if (answers.count < KEPT) {
        answers.type[answers.count] = type;
        answers.is[answers.count++] = is;
    }
    return is;
}

template <class T>
T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* Cast(Component* c) {
    return IsA<T>(*c) ? As<T>(c) : nullptr;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from dg::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), detail::HookMask<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = detail::Cast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = detail::Cast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T, class Fn>
bool GameObject::VisitDepthFirst(const GameObject& go, bool includeInactive, Fn&& fn) {
    if (!includeInactive && !go.activeInHierarchy_) return true;
    for (const auto& c : go.components_) {
        if (auto* t = detail::Cast<T>(c.get())) {
            if (!fn(t)) return false;
        }
    }
    for (Transform* child : go.transform_.Children()) {
        if (!VisitDepthFirst<T>(child->gameObject(), includeInactive, fn)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst<T>(*this, includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDepthFirst<T>(*this, includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (auto* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

inline Transform& Component::transform() const {
    return gameObject_->transform();
}
inline Scene& Component::scene() const {
    return gameObject_->scene();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace dg
