#pragma once

namespace dg {

class Scene;

// Placeholder until the physics world lands: steps nothing.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
    void Step(float /*dt*/) {}

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace dg
