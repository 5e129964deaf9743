#pragma once

#include <string>
#include <utility>

#include "platform/math/vector3.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "ship/ship_identity.h"

namespace dg {

// The colliders of one module object. A cell is 2 units wide: the solid sphere fills it, and
// the trigger reaches a little past it so a touching free module is seen before the solid
// contact pushes it away.
struct ModuleShape {
    float sphereRadius = 1.0f;
    Vector3 triggerSize{2.2f, 2.0f, 2.2f};
};

// Builds the object tree every module needs: the root (tagged MODULE_TAG) with a
// ShipIdentity, the box trigger (disabled until the module attaches), the solid sphere, the
// module component itself, and a child "Body" for the visuals. A craft root adds a kinematic
// rigid body (the craft is moved by its transform) and an enabled trigger on the core.
// Lifecycle callbacks are held back until the whole tree exists, so a module's Awake finds
// its colliders. Prefab recipes and tests use these.
class ModuleBuilder {
public:
    template <class T, class... Args>
    static T& Build(Scene& scene, std::string name, Vector3 localPosition,
                    Transform* parent = nullptr, const ModuleShape& shape = {}, Args&&... args) {
        scene.BeginBuild();
        GameObject& root = scene.CreateObject(std::move(name), parent);
        root.SetTag(BaseModule::MODULE_TAG);
        root.transform().SetLocalPosition(localPosition);
        root.AddComponent<ShipIdentity>();
        auto& trigger = root.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = shape.triggerSize;
        trigger.SetEnabled(false);
        root.AddComponent<SphereCollider>().radius = shape.sphereRadius;
        T& module = root.AddComponent<T>(std::forward<Args>(args)...);
        scene.CreateObject("Body", &root.transform());
        scene.EndBuild();
        return module;
    }

    // A craft: the core with its body, ready for the scene start.
    template <class T = MainModule>
    static T& BuildCraft(Scene& scene, std::string name, Vector3 position,
                         const ModuleShape& shape = {}) {
        scene.BeginBuild();
        T& main = Build<T>(scene, std::move(name), position, nullptr, shape);
        GameObject& root = main.gameObject();
        auto& body = root.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        root.GetComponent<BoxCollider>()->SetEnabled(true);
        scene.EndBuild();
        return main;
    }
};

}  // namespace dg
