/*
 * Holds an object's tag, layer, active flag and components, and passes changes on: layer changes
 * to the transform, activity and new components to the scene.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace dg {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

const std::string& GameObject::Tag() const {
    static const std::string NONE;
    return tag_ ? *tag_ : NONE;
}

void GameObject::SetTag(std::string tag) {
    if (tag.empty()) {
        // An empty tag is stored as no string, so untagged objects allocate nothing and Tag()
        // returns the shared empty one.
        tag_.reset();
    } else if (tag_) {
        *tag_ = std::move(tag);
    } else {
        tag_ = std::make_unique<std::string>(std::move(tag));
    }
}

// Components go first: they may still look at their transform while they are torn down.
GameObject::~GameObject() {
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are pulled in, not refused: 40 becomes 31 and -3 becomes 0.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = static_cast<int8_t>(layer);
    transform_.Moved();  // physics queries cache layers with poses
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->ActivityChanged(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, uint16_t hooks) {
    // Stays valid after the move below, which hands over the pointer and leaves the component
    // where it is.
    Component& c = *component;
    c.gameObject_ = this;
    c.hooks_ = hooks;
    c.listSlot_ = scene_->ListSlot(c.ListedAs());
    hooks_ |= hooks;
    components_.push_back(std::move(component));
    // Comes last, once the owner, hooks and list slot are set and the component is stored.
    if (activeInHierarchy_ && !pendingBuild_) scene_->AwakeAndEnable(*this);
    return c;
}

}  // namespace dg
