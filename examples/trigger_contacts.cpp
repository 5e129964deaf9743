// Trigger contacts: a ball with a rigid body flies through a trigger box (enter, stay, exit).
#include <cstdio>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

using namespace dg;

// Sits on the trigger's object: contacts go to every component of the collider's object.
class Gate : public Component {
    DG_COMPONENT(Gate)
public:
    int enters = 0, stays = 0, exits = 0;

    void OnTriggerEnter(Collider& other) override {
        ++enters;
        Report("enter", other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }  // every physics step of the overlap
    void OnTriggerExit(Collider& other) override {
        ++exits;
        Report("exit", other);
    }

private:
    void Report(const char* what, Collider& other) const {
        std::printf("%-5s %s at %.2f s, x = %.2f\n", what, other.gameObject().Name().c_str(),
                    time().timeSinceLevelLoad, other.transform().Position().x);
    }
};

int main() {
    Engine engine;
    engine.RegisterScene("Contacts", nullptr);
    engine.LoadScene("Contacts");
    Scene& scene = *engine.ActiveScene();

    // A static trigger box 2 m wide at the origin. A trigger reports only when one side of
    // the pair has a body: here the ball's.
    GameObject& gate = scene.CreateObject("gate");
    auto& box = gate.AddComponent<BoxCollider>();
    box.size = {2.0f, 2.0f, 2.0f};
    box.isTrigger = true;
    Gate& counter = gate.AddComponent<Gate>();

    // A solid ball of radius 0.5 m moving at 5 m/s along x, no gravity.
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({-4.0f, 0.0f, 0.0f});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {5.0f, 0.0f, 0.0f};

    // Two seconds at 60 fps; physics steps every fixedDeltaTime (0.02 s) of frame time.
    for (int frame = 0; frame < 120; ++frame)
        engine.Tick(1.0f / 60.0f);

    // The ball overlaps the box while its centre is within 1.5 m of it: 3 m at 5 m/s is
    // 0.6 s, 30 steps of 0.02 s (give or take one at each end).
    const bool ok = counter.enters == 1 && counter.exits == 1 && counter.stays >= 29 &&
                    counter.stays <= 31 && ball.transform().Position().x > 5.0f;
    std::printf("%s: %d enter, %d stays, %d exit; the ball flew on to x = %.1f\n",
                ok ? "ok" : "FAILED", counter.enters, counter.stays, counter.exits,
                ball.transform().Position().x);
    return ok ? 0 : 1;
}
