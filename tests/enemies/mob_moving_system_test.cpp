#include <gtest/gtest.h>

#include "enemies/diagonal_mob_behaviour.h"
#include "enemies/enemy_scene.h"
#include "platform/render/animator.h"
#include "services/camera_config.h"

namespace dg {
namespace {

struct Movement : test::EnemyScene {
    void SetUp() override {
        AddEffectPools();
        AddMovement(4);
        generator->Generate(false);
        ASSERT_TRUE(movement->Generated());
    }
    // A handler from the system carrying a body, as the wave manager fills it.
    MobData Fill(const char* mob, Vector3 at, float speed, Transform* target, Vector3 direction) {
        MobData data = movement->GetHandlers(1).at(0);
        MobPool& pool = scene().CreateObject("Pool").AddComponent<MobPool>();
        pool.Generate(1, *prefabs.FindMob(mob));
        MobBehaviour* body = pool.Pop();
        body->Initialize(10, 1, 1);
        data.mobTransform->SetPosition(at);
        data.mobHandler->idle = false;
        data.mobHandler->SetPool(&pool);
        data.mobHandler->SetBehaviour(body);
        body->transform().SetParent(data.mobTransform, false);
        movement->ChangeMobSpeed(data.mobIndex, speed);
        movement->ChangeMobTarget(data.mobIndex, target);
        movement->ChangeMobDirection(data.mobIndex, direction);
        return data;
    }
};

TEST_F(Movement, SpeedThreeMovesOneTwentiethPerFrameAndFacesTheDirection) {
    MobData mob = Fill("MobCrab", {0, 0, 0}, 3, nullptr, {1, 0, 0});
    Frames(1);
    EXPECT_NEAR(mob.mobTransform->Position().x, 0.05f, 1e-5f);
    EXPECT_NEAR((mob.mobTransform->Forward() - Vector3{1, 0, 0}).Magnitude(), 0.0f, 1e-5f);
    Frames(59);  // no target: a straight line
    EXPECT_NEAR(mob.mobTransform->Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(mob.mobTransform->Position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(movement->Position(mob.mobIndex).x, 3.0f, 1e-3f);
}

TEST_F(Movement, TargetedMobTurnsTowardTheCraftAndStopsOnIt) {
    craft->SetPosition({0, 0, 10});
    MobData mob = Fill("MobCrab", {0, 0, 0}, 6, craft, {1, 0, 0});
    Frames(1);
    EXPECT_NEAR(mob.mobTransform->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR((mob.mobTransform->Forward() - Vector3{0, 0, 1}).Magnitude(), 0.0f, 1e-5f);

    // The craft where the mob's last recorded position is: a zero direction.
    craft->SetPosition(mob.mobTransform->Position());
    const Quaternion before = mob.mobTransform->Rotation();
    Frames(2);  // zero direction: stands and keeps its rotation
    EXPECT_EQ(mob.mobTransform->Position(), craft->Position());
    EXPECT_EQ(movement->Direction(mob.mobIndex), Vector3::Zero());
    EXPECT_EQ(mob.mobTransform->Rotation(), before);
}

TEST_F(Movement, StraysReturnToTheRingAndTheBoxFollowsTheCameraDistance) {
    CameraConfig& camera = Make<CameraConfig>("Camera", [](CameraConfig& c) { c.distance = 80; });
    movement->activeRadius = {50, 0, 40};
    MobData plain = Fill("MobCrab", {51, 0, 0}, 0, nullptr, {});
    Animator* animator = plain.mobHandler->Behaviour()->GetComponent<Animator>();
    Frames(19);  // within 0.3 s
    EXPECT_NEAR(Vector3::Distance(plain.mobTransform->Position(), craft->Position()), 40.0f, 1e-3f);
    EXPECT_EQ(animator->LastTrigger(), "Reset");

    camera.distance = 160;  // the box doubles to 100 by 80; the ring stays at 40
    plain.mobTransform->SetPosition({99, 0, 79});
    Frames(19);
    EXPECT_EQ(plain.mobTransform->Position(), (Vector3{99, 0, 79}));
    plain.mobTransform->SetPosition({101, 0, 0});
    Frames(19);
    EXPECT_NEAR(Vector3::Distance(plain.mobTransform->Position(), craft->Position()), 40.0f, 1e-3f);
}

TEST_F(Movement, DiagonalStrayVanishesWithoutAnOrb) {
    MobData arrow = Fill("MobArrow", {0, 0, 500}, 0, nullptr, {});
    int destroyed = 0;
    arrow.mobHandler->OnDestroyed.Add([&] { ++destroyed; });
    Frames(19);
    EXPECT_TRUE(arrow.mobHandler->idle);
    EXPECT_FALSE(arrow.mobObject->ActiveSelf());
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(scene().FindObjectsOfType<ExperienceObject>().empty());
}

TEST_F(Movement, PausedGameStandsStill) {
    MobData mob = Fill("MobCrab", {200, 0, 0}, 3, nullptr, {1, 0, 0});
    GameConfig::SetPause(engine, true);
    Frames(30);
    EXPECT_EQ(mob.mobTransform->Position(), (Vector3{200, 0, 0}));
}

TEST_F(Movement, GetHandlersHandsOutFreeOnesInSlotOrder) {
    Fill("MobCrab", {0, 0, 0}, 0, nullptr, {});
    std::vector<MobData> handlers = movement->GetHandlers(5);
    ASSERT_EQ(handlers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handlers[i].mobIndex, i + 1);
        EXPECT_TRUE(handlers[i].mobObject->ActiveSelf());
        EXPECT_TRUE(handlers[i].mobHandler->idle);
    }
    // The buffer form replaces what the buffer held (still idle: the same three again).
    std::vector<MobData> buffer(8);
    movement->GetHandlers(5, buffer);
    ASSERT_EQ(buffer.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer[i].mobHandler, handlers[i].mobHandler);
}

}  // namespace
}  // namespace dg
