#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "enemies/diagonal_mob_behaviour.h"
#include "enemies/enemy_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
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
        data.mobTransform->SetPosition(at);
        movement->SyncRow(data.mobIndex);
        test::Carry(*data.mobHandler, Pool(mob), 10, 1, 1);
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
    // The body's row took each step's pose in the same pass.
    EXPECT_EQ(movement->Bodies()->Positions()[mob.mobIndex], mob.mobTransform->Position());
    EXPECT_EQ(movement->Bodies()->Rotations()[mob.mobIndex], mob.mobTransform->Rotation());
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
    const double& reset = movement->Bodies()->Triggers()[plain.mobIndex];
    EXPECT_LT(reset, 0.0);
    Frames(19);  // within 0.3 s
    EXPECT_NEAR(Vector3::Distance(plain.mobTransform->Position(), craft->Position()), 40.0f, 1e-3f);
    EXPECT_GE(reset, 0.0);  // the "Reset" trigger's glow
    EXPECT_EQ(movement->Bodies()->Positions()[plain.mobIndex], plain.mobTransform->Position());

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
    EXPECT_EQ(movement->Bodies()->ShapesOf(arrow.mobIndex), nullptr);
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

// The physics reads a mob's row where it read the handler's own sphere: the same bits after
// each kind of move, under a parent whose pose rounds every write; a row takes part exactly
// while its handler is active.
TEST_F(Movement, RowsHoldTheBitsOfTheHandlersSphereWhileTheHandlerIsActive) {
    Transform& parent = generator->transform();
    parent.SetPosition({3.1f, 0.0f, -7.3f});
    parent.SetRotation(Quaternion::Euler(0, 33, 0));
    parent.SetLocalScale({1.3f, 1.3f, 1.3f});
    MobData mob = Fill("MobCrab", {0.7f, 0, 1.9f}, 4.3f, craft, {1, 0, 0});
    mob.mobHandler->MoveTo({0.7f, 0, 1.9f});
    mob.mobHandler->UpdateCollider(0.85f);
    auto& twin = mob.mobObject->AddComponent<SphereCollider>();
    twin.radius = 0.85f;
    twin.SetEnabled(false);
    const TriggerRows& rows = *movement->Rows();
    const auto row = static_cast<uint32_t>(mob.mobIndex);
    const auto same = [&](const char* after) {
        const WorldShape s = twin.ComputeWorldShape();
        EXPECT_EQ(std::memcmp(&rows.Centers()[row], &s.center, sizeof(Vector3)), 0) << after;
        EXPECT_EQ(std::bit_cast<uint32_t>(rows.Radii()[row]), std::bit_cast<uint32_t>(s.radius))
            << after;
    };
    same("a spawn");
    mob.mobHandler->KnockBack({0.31f, 0, -0.17f});
    same("a knock-back");
    Frames(3);
    same("the movement job");

    for (uint32_t i = 0; i < rows.Capacity(); ++i)
        EXPECT_EQ(rows.Enabled(i), i == row) << i;
    mob.mobHandler->DecreaseHealth(100);
    EXPECT_FALSE(rows.Enabled(row));
    const std::vector<MobData> again = movement->GetHandlers(1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(rows.Enabled(static_cast<uint32_t>(again[0].mobIndex)));
}

// Query results stand for handlers through one lookup: a mob's row gives its handler and its
// transform, anything else no handler.
TEST_F(Movement, QueriesFindMobsAsRowsOfTheirHandlers) {
    MobData mob = Fill("MobCrab", {0, 0, 0}, 0, nullptr, {});
    mob.mobHandler->MoveTo({5, 0, 5});
    GameObject& rock = scene().CreateObject("Rock");
    rock.AddComponent<SphereCollider>();
    rock.transform().SetPosition({5.2f, 0, 5});

    std::vector<PhysicsHit> hits;
    scene().physics().OverlapSphereHits({5, 0, 5}, 1.0f, ALL_LAYERS, hits);
    ASSERT_EQ(hits.size(), 2u);  // the rock was enabled last
    EXPECT_TRUE(hits[0].IsRow());
    EXPECT_EQ(MobMovingSystem::HandlerOf(hits[0]), mob.mobHandler);
    EXPECT_EQ(MobMovingSystem::TransformOf(hits[0]), mob.mobTransform);
    EXPECT_EQ(MobMovingSystem::HandlerOf(hits[1]), nullptr);
    EXPECT_EQ(MobMovingSystem::TransformOf(hits[1]), &rock.transform());

    TriggerRows others(scene().physics(), 0, 1);  // a block with no crowd behind it
    EXPECT_EQ(MobMovingSystem::HandlerOf({nullptr, &others, 0}), nullptr);
    EXPECT_EQ(MobMovingSystem::HandlerOf({nullptr, const_cast<TriggerRows*>(movement->Rows()), 99}),
              nullptr);
}

}  // namespace
}  // namespace dg
