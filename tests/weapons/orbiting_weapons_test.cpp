// Guards, aircraft and the force field: what they hurt and block, and how their arrangements
// follow the craft.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/module_prefabs.h"
#include "enemies/boss_bullet.h"
#include "enemies/combat_ledger.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "services/camera_target.h"
#include "ship/module_border_system.h"
#include "ship/module_data.h"
#include "ship/saved_main_module.h"
#include "weapon_scene.h"
#include "weapons/aircraft_module.h"
#include "weapons/airport_system.h"
#include "weapons/force_field_system.h"
#include "weapons/guard_module.h"
#include "weapons/guard_round_system.h"
#include "weapons/guard_system.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

UnitLevelTable Units() {
    UnitLevelTable u;
    u.units["Guard"] = {{{T::RANGE, 7}, {T::DAMAGE, 9}, {T::KNOCKBACK, 0.4f}, {T::SPEED, 20}}};
    // The 150 in the second row is a percentage of the starting speed: 2 plus 150 % of 2 is 5.
    u.units["Aircraft"] = {{{T::RANGE, 2.5f}, {T::TIMER, 0.8f}, {T::DAMAGE, 7}, {T::SPEED, 2}},
                           {{T::SPEED, 150}}};
    u.units["ForceField"] = {{{T::RANGE, 3}, {T::TIMER, 1}, {T::DAMAGE, 4}, {T::KNOCKBACK, 0.8f}},
                             {{T::RANGE, 100}}};
    return u;
}

struct OrbitingWeapons : WeaponScene {
    OrbitingWeapons() : WeaponScene(Units()) { AddWeapons(10); }

    // Creates one weapon module with no craft around it. The mask is set before FlushStarts, so it
    // is in place for whatever the module does on starting.
    GameObject& Module(const char* kind, Vector3 at = {}) {
        GameObject& go = scene().Instantiate(*weapons.FindModule(kind), at, Quaternion::Identity());
        go.GetComponent<BaseModule>()->identity->teamEnemyMask =
            LayerMask::MaskOf(GameLayers::MOBS);
        scene().FlushStarts();
        return go;
    }

    // A core at the origin with its border pieces, its camera target and the system `S`;
    // `placed` are adopted at the given cells (units) when it starts.
    template <class... S>
    MainModule& Craft(std::vector<std::pair<const char*, Vector3>> placed) {
        Scene& s = scene();
        // The whole craft is put together before FlushStarts, so that the core and the systems
        // find the placed modules, the border pieces and the camera target when they start.
        s.BeginBuild();
        MainModule& main = ModuleBuilder::BuildCraft(s, "Craft", {});
        GameObject& root = main.gameObject();
        ModulePrefabs::AddFeedback(s, root);
        root.AddComponent<SavedMainModule>();
        Transform& body = *root.transform().Find("Body");
        for (const auto& [kind, cell] : placed) {
            // A null kind stands for a plain module that carries no weapon; only such a module is
            // given its feedback parts here.
            const Prefab* templ = kind ? weapons.FindModule(kind) : nullptr;
            GameObject& go =
                templ ? s.Instantiate(*templ, &body)
                      : ModuleBuilder::Build<TargetModule>(s, "Plain", {}, &body).gameObject();
            if (!templ) ModulePrefabs::AddFeedback(s, go);
            go.transform().SetLocalPosition(cell);
            ModuleData& data = go.AddComponent<ModuleData>();
            // The cell is stored as whole numbers and has to match the local position, so callers
            // pass whole coordinates; 2.5 would be cut to 2.
            data.x = int(cell.x);
            data.z = int(cell.z);
            data.sides = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 1, 0}};
            go.GetComponent<BoxCollider>()->SetEnabled(true);
        }
        root.AddComponent<ModuleBorderSystem>().mask = ~LayerMask::MaskOf(GameLayers::MOBS);
        s.CreateObject("CameraTarget", &root.transform()).AddComponent<CameraTarget>();
        (root.AddComponent<S>(), ...);
        s.EndBuild();
        s.FlushStarts();
        // Runs after FlushStarts, since the placed modules join the core's list only when it
        // starts. Null entries are skipped.
        for (const ShipModule& r : main.Modules()) {
            if (BaseModule* m = r.module.get())
                m->identity->teamEnemyMask = LayerMask::MaskOf(GameLayers::MOBS);
        }
        return main;
    }
    // Returns the module with index n among those of type M, in the core's list order: n-- runs
    // only after a successful cast, so other kinds are not counted. Gives null when there are too
    // few.
    template <class M>
    M* Placed(const MainModule& main, int n = 0) {
        for (const ShipModule& r : main.Modules()) {
            if (auto* m = dynamic_cast<M*>(r.module.get()); m && n-- == 0) return m;
        }
        return nullptr;
    }
    // Turns seconds into frames of 1/60 second. Adding 0.5 rounds to the nearest frame, so 0.55
    // gives 33 even if the product falls just under it.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(OrbitingWeapons, AGuardBlocksEnemyShotsAndHurtsMobsWithItsOwnDamage) {
    auto& ledger = scene().CreateObject("Ledger").AddComponent<CombatLedger>();
    GameObject& go = Module("Guard", {0, 0, -40});
    auto& carrier = *go.GetComponent<GuardModule>();
    carrier.Stats().damageMultiplier = 3.0f;  // guards keep their own damage
    const std::vector<Guard*> guards = carrier.Guards();
    ASSERT_EQ(guards.size(), 3u);
    EXPECT_FLOAT_EQ(guards[0]->Damage(), 9.0f);
    EXPECT_EQ(carrier.RotationBody()->LocalScale(), Vector3::One() * 2.0f);  // 7 / 3.5
    // The guards are set 10 units apart so that each meets one thing only: the boss's shot, the
    // mob bullet or the mob.
    guards[0]->transform().SetPosition({10, 0, 0});
    guards[1]->transform().SetPosition({20, 0, 0});
    guards[2]->transform().SetPosition({30, 0, 0});

    GameObject& boss = scene().Instantiate(prefabs.BossBulletTemplate(), Vector3{10, 0, 0});
    // A Ref turns empty when its object is destroyed, so it can still be tested once the guard has
    // removed the shot; the plain reference cannot.
    Ref<GameObject> bossShot = &boss;
    boss.GetComponent<BossBullet>()->Initialize({0, 0, 0}, 5, 0, 10);
    ASSERT_TRUE(bullets->Fire(
        {BulletPoolManager::MOB_BULLET_POOL, {20, 0, 0}, {}, 0, 5, 0, 0, GameLayers::MOB_BULLETS}));
    MobHandler& mob = MobAt({30.5f, 0, 0}, 100);
    Frames(3);
    EXPECT_FALSE(bossShot);
    EXPECT_EQ(InFlight(), 0);
    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 91.0f);
    // 30.5 minus the knock-back of 0.4 is 30.1. Three frames bring just one hit; a second would
    // have lowered the health to 82.
    EXPECT_NEAR(mob.transform().Position().x, 30.1f, 1e-4f);  // pulled toward the guard
    // The game-over chart counts the hit under the guards' kind.
    ASSERT_EQ(ledger.Tallies().size(), 1u);
    EXPECT_EQ(ledger.Tallies()[0].kind, "Guard");
    EXPECT_FLOAT_EQ(ledger.Tallies()[0].damage, 9.0f);

    // While paused a touch does nothing.
    GameConfig::SetPause(engine, true);
    MobHandler& other = MobAt({20, 0, 0.3f}, 100);
    Frames(3);
    EXPECT_FLOAT_EQ(other.CurrentHealth(), 100.0f);
}

TEST_F(OrbitingWeapons, AnAircraftHurtsOnlyInsideItsBoxOnItsPeriod) {
    GameObject& go = Module("Aircraft");
    auto& carrier = *go.GetComponent<AircraftModule>();
    carrier.Stats().damageMultiplier = 2.0f;
    const Vector3 box = carrier.damageTrigger->Position();
    // The marker's scale of 0.06 makes a box of half size 2.52.
    MobHandler& inside = MobAt(box + Vector3{2.0f, -2.0f, -1.5f}, 100);
    MobHandler& outside = MobAt(box + Vector3{4.0f, -2.0f, 0}, 100);
    carrier.UpdateModule(0.5f);
    EXPECT_FLOAT_EQ(inside.CurrentHealth(), 100.0f);
    carrier.UpdateModule(0.3f);  // 0.8 s: the first strike
    // Unlike guards, aircraft apply the carrier's multiplier: 7 × 2 = 14 per strike, so the health
    // goes 100, 86, 72.
    EXPECT_FLOAT_EQ(inside.CurrentHealth(), 86.0f);
    EXPECT_FLOAT_EQ(outside.CurrentHealth(), 100.0f);
    carrier.UpdateModule(0.7f);
    EXPECT_FLOAT_EQ(inside.CurrentHealth(), 86.0f);
    // 0.85 s since the first strike passes the period of 0.8 with room to spare, so rounding
    // cannot decide the result.
    carrier.UpdateModule(0.15f);
    EXPECT_FLOAT_EQ(inside.CurrentHealth(), 72.0f);
    EXPECT_FLOAT_EQ(outside.CurrentHealth(), 100.0f);
}

TEST_F(OrbitingWeapons, AircraftFlyTheOutlineAtTheFastestSpeedOutsideIt) {
    MainModule& main = Craft<AirportSystem>({{"Aircraft", {2, 0, 0}}, {"Aircraft", {-2, 0, 0}}});
    auto& airport = *main.GetComponent<AirportSystem>();
    AircraftModule& slow = *Placed<AircraftModule>(main, 0);
    AircraftModule& fast = *Placed<AircraftModule>(main, 1);
    fast.GetComponent<UpgradeUnit>()->Upgrade();  // speed 2 → 5, and a rebuild
    EXPECT_FLOAT_EQ(fast.RotateSpeed(), 5.0f);
    EXPECT_FALSE(airport.Moving());
    Seconds(0.55f);
    ASSERT_TRUE(airport.Moving());
    const float length = airport.MaxLength();
    EXPECT_EQ(airport.Offsets(), (std::vector<float>{0.0f, length / 2.0f}));
    for (AircraftModule* m : {&slow, &fast}) {
        // The range of 2.5 moves only the child outward; the aircraft's own transform stays on the
        // outline, which lets the search below find it there.
        EXPECT_FLOAT_EQ(m->GetAircraft()->transform().GetChild(0)->LocalPosition().z, -2.5f);
        EXPECT_EQ(m->GetAircraft()->Target(),
                  &main.gameObject().GetComponentInChildren<CameraTarget>()->transform());
    }
    std::vector<Ref<Transform>> loop = airport.BorderTransforms();
    // Repeating the first point closes the path, adding the stretch from the last point back to
    // the first.
    loop.push_back(loop.front());
    // Where along the loop the slow module's aircraft is, then half a second later at 5 u/s.
    const Vector3 p0 = slow.GetAircraft()->transform().Position();
    float d0 = 0.0f;
    // Tries the loop in steps of 0.001 units and keeps the distance whose point lies nearest the
    // aircraft; that step is far below the 0.02 allowed at the end.
    for (float d = 0.0f; d < length; d += 0.001f) {
        if (Vector3::Distance(AroundMoveController::GetPoint(d, length, loop), p0) <
            Vector3::Distance(AroundMoveController::GetPoint(d0, length, loop), p0))
            d0 = d;
    }
    Frames(30);
    // 30 frames at the fast aircraft's 5 units a second cover 2.5 units; at its own speed of 2 the
    // slow one would cover only 1.
    const Vector3 expected = AroundMoveController::GetPoint(d0 + 2.5f, length, loop);
    EXPECT_LT(Vector3::Distance(slow.GetAircraft()->transform().Position(), expected), 0.02f);
}

TEST_F(OrbitingWeapons, GuardsTravelTheOutlineScaledByTheirRange) {
    MainModule& main = Craft<GuardSystem>({{"Guard", {2, 0, 0}}, {nullptr, {0, 0, 2}}});
    auto& system = *main.GetComponent<GuardSystem>();
    GuardModule& carrier = *Placed<GuardModule>(main);
    EXPECT_EQ(system.CurrentModule(), &carrier);
    Seconds(0.55f);
    ASSERT_TRUE(system.Moving());
    EXPECT_NEAR(system.MaxLength(), 10.0f * std::sqrt(2.0f) + 4.0f, 1e-3f);
    const std::vector<Guard*> guards = carrier.Guards();
    for (Guard* g : guards)
        EXPECT_EQ(g->transform().LocalScale(), Vector3::One() * 2.0f);
    const Vector3 before = guards[0]->transform().Position();
    Frames(10);
    EXPECT_GT(Vector3::Distance(guards[0]->transform().Position(), before), 0.1f);
}

TEST_F(OrbitingWeapons, RoundGuardsCircleTheCentreHalfTheCraftOut) {
    MainModule& main = Craft<GuardRoundSystem>(
        {{"Guard", {2, 0, 0}}, {nullptr, {4, 0, 0}}, {nullptr, {-2, 0, 0}}, {nullptr, {0, 0, 2}}});
    main.UpdateGrid();  // adoption leaves the grid's bounds to the first change
    GuardModule& carrier = *Placed<GuardModule>(main);
    // The longer side of the grid counts: the cells run from -2 to 4 in x but only from 0 to 2 in
    // z.
    const float a = std::max(main.LastGridPoint().x - main.FirstGridPoint().x,
                             main.LastGridPoint().z - main.FirstGridPoint().z);
    ASSERT_GT(a, 0.0f);
    Seconds(0.4f);
    EXPECT_FALSE(carrier.HasRotation());
    Seconds(0.2f);
    ASSERT_TRUE(carrier.HasRotation());
    for (Guard* g : carrier.Guards()) {
        // The guard's scale stretches its child's local z, so a / 2 is divided by that scale
        // first: at scale 2 the child sits at -a / 4 to end up a / 2 out.
        EXPECT_FLOAT_EQ(g->transform().GetChild(0)->LocalPosition().z,
                        -a / 2.0f / g->transform().LocalScale().x);
    }
    // The rotating body turns at −4 × the speed, in degrees a second.
    const float before = carrier.RotationBody()->LocalEulerAngles().y;
    carrier.UpdateModule(0.5f);
    const float after = carrier.RotationBody()->LocalEulerAngles().y;
    // 4 × 20 × 0.5 s = 40 degrees. Adding 360 before fmod handles the wrap past zero: from 10 down
    // to 330 gives 10 - 330 + 360 = 40.
    EXPECT_NEAR(std::fmod(before - after + 360.0f, 360.0f), 40.0f, 1e-2f);
}

TEST_F(OrbitingWeapons, TheFieldRebuildsItsEmittersHalfASecondAfterAChangeAndPushesMobsAway) {
    MainModule& main = Craft<ForceFieldSystem>(
        {{"ForceField", {-2, 0, 0}}, {nullptr, {2, 0, 0}}, {nullptr, {4, 0, 0}}});
    auto& field = *main.GetComponent<ForceFieldSystem>();
    // Both fields are set after the start but ahead of the first rebuild, so they are in place
    // when the emitters are made.
    field.mask = LayerMask::MaskOf(GameLayers::MOBS);
    field.forceParticles = &weapons.ForceFieldGlowTemplate();
    BaseModule* far = main.Modules().back().module.get();
    Seconds(0.4f);
    EXPECT_TRUE(field.Emitters().empty());
    Seconds(0.15f);
    // The core and all three placed modules get an emitter, though only one of them is a
    // ForceField module. The scale of 6 is twice the range of 3.
    ASSERT_EQ(field.Emitters().size(), 4u);  // every module of a row is on the edge
    EXPECT_EQ(field.Emitters()[0].particles->transform().LocalScale(), Vector3::One() * 6.0f);

    // A mob 2 units beyond the far module: hurt 4 × 1.5 and pushed 0.8 further out.
    main.Stats().damageMultiplier = 1.5f;
    const Vector3 c = far->transform().Position();
    MobHandler& mob = MobAt(c + Vector3{2, 0, 0}, 100);
    // Stops at the first hit, so just one push is measured. 70 frames cover the 1 second period
    // with ten to spare, and the cap ends the loop if the field never strikes.
    for (int i = 0; i < 70 && mob.CurrentHealth() == 100.0f; ++i)
        Frames(1);
    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 94.0f);
    EXPECT_NEAR(mob.transform().Position().x, c.x + 2.8f, 1e-4f);

    // The far module is lost: its emitter goes half a second later, the others stay.
    Ref<GameObject> glow = field.Emitters().back().particles;
    far->DecreaseHealth(100000);
    Seconds(0.4f);
    EXPECT_EQ(field.Emitters().size(), 4u);
    Seconds(0.2f);
    EXPECT_EQ(field.Emitters().size(), 3u);
    // The last emitter belonged to the far module; its particle object is destroyed, not merely
    // dropped from the list.
    EXPECT_FALSE(glow);
}

}  // namespace
}  // namespace dg::test
