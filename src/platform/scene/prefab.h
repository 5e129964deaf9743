#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace dg {

class GameObject;
class Scene;

// A template: a named recipe that builds an object tree and wires its internal references.
// Templates are compared by identity (their address), never by name. The recipe runs with the
// scene's lifecycle callbacks held back; Scene::Instantiate runs them when the whole copy
// exists.
class Prefab {
public:
    using Recipe = std::function<GameObject&(Scene&)>;

    Prefab(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& Name() const { return name_; }
    GameObject& Build(Scene& scene) const { return recipe_(scene); }

private:
    std::string name_;
    Recipe recipe_;
};

// Resolves a template name written in the data (a prefab name) to the template; null when
// there is none.
using TemplateLookup = std::function<const Prefab*(std::string_view)>;

}  // namespace dg
