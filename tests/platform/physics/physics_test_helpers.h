/*
 * Sets up the scene a physics test runs in and records the contacts that happen there. The fixture
 * loads one scene, and its shape helpers give every object a recorder that points at the fixture's
 * single journal, so entries from different objects stand in the order their callbacks ran. A test
 * places shapes, steps the engine, then takes the journal.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg::testing {

using Journal = std::vector<std::string>;

// Writes every contact callback as "receiver:Hook:other" (other = the other collider's
// object name).
class ContactRecorder : public Component {
    DG_COMPONENT(ContactRecorder)
public:
    explicit ContactRecorder(Journal* journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override { Log("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Log("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Log("TriggerExit", other); }
    void OnCollisionEnter(Collider& other) override { Log("CollisionEnter", other); }
    void OnCollisionStay(Collider& other) override { Log("CollisionStay", other); }
    void OnCollisionExit(Collider& other) override { Log("CollisionExit", other); }

private:
    void Log(const char* hook, Collider& other) {
        journal_->push_back(gameObject().Name() + ":" + hook + ":" + other.gameObject().Name());
    }
    // Borrowed and never checked for null; the vector must outlive the component.
    Journal* journal_;
};

enum class BodyKind { None, Kinematic, Dynamic };

struct PhysicsFixture : ::testing::Test {
    PhysicsFixture() {
        engine.RegisterScene("Physics", nullptr);
        engine.LoadScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    PhysicsWorld& physics() { return scene().physics(); }
    // One frame holding exactly one physics step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Tick(scene().time().fixedDeltaTime);
    }

    static Rigidbody* AddBody(GameObject& go, BodyKind kind) {
        if (kind == BodyKind::None) return nullptr;
        auto& body = go.AddComponent<Rigidbody>();
        // Without gravity a dynamic body doesn't fall out of the place a test gave it.
        body.useGravity = false;
        body.isKinematic = kind == BodyKind::Kinematic;
        return &body;
    }
    // The position is in world space even under a parent: a child put at x = 20 below a holder at
    // x = 20 gets local offset 0.
    GameObject& Sphere(const std::string& name, Vector3 at, float radius = 0.5f,
                       bool trigger = true, BodyKind body = BodyKind::None,
                       Transform* parent = nullptr) {
        GameObject& go = scene().CreateObject(name, parent);
        go.transform().SetPosition(at);
        auto& c = go.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        AddBody(go, body);
        go.AddComponent<ContactRecorder>(&journal);
        return go;
    }
    // Takes full edge lengths, not half extents: size 1 centred at z = 2 has its near face at z =
    // 1.5.
    GameObject& Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = true,
                    BodyKind body = BodyKind::None) {
        GameObject& go = scene().CreateObject(name);
        go.transform().SetPosition(at);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        AddBody(go, body);
        go.AddComponent<ContactRecorder>(&journal);
        return go;
    }
    // Swapping leaves the member empty at the same address, so recorders stay valid and the next
    // call returns only later entries.
    Journal TakeJournal() {
        Journal out;
        out.swap(journal);
        return out;
    }

    // Members are destroyed in reverse order, so callbacks during engine teardown still find a
    // live vector.
    Journal journal;  // outlives the engine
    Engine engine;
};

}  // namespace dg::testing
