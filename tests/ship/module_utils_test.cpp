/*
 * Pins down the grid searches that decide where modules and addons may attach and which modules
 * hang together. The fixture makes real modules with hand-picked sides and wraps them in records,
 * and a test passes a small list of these to a search and compares the result, often including its
 * order. A side is an offset from its module; rounded and added to the module's cell it names a
 * target cell, and most searches ask whether a record sits there. Many cases fix ties, duplicates
 * and one-way links, because the order of the list decides the outcome there.
 */
#include "ship/module_utils.h"

#include <gtest/gtest.h>

#include <array>

#include "craft_fixture.h"

namespace dg::test {
namespace {

using Modules = std::vector<ShipModule>;

struct ModuleUtilsTest : ::testing::Test {
    CraftWorld world;
    Transform& root = world.scene().CreateObject("Grid").transform();
    // The cell serves both as the record's coordinates and as the module's place in the world, so
    // the two agree. Sides are relative to the module.
    ShipModule Rec(int x, int y, int z, std::vector<Vector3> sides) {
        return ShipModule(x, y, z, &world.Cell(x, y, z, std::move(sides)));
    }
};

TEST(ModuleUtilsRecords, ConstructorTakesXYZAndEqualityNeedsTheSameModule) {
    ShipModule r(1, 2, 3, nullptr);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.z, 3);
    r.Set(4, 5, 6, nullptr);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{4, 5, 6}));
    // An empty record equals (0,0,0) with no module. Searches hand it back for "not found", so
    // callers must test the module pointer, as the coordinates alone look like the core's cell.
    EXPECT_EQ(ShipModule(), ShipModule(0, 0, 0, nullptr));
}

struct SideCase {
    int x, y, z;
    Side side;
};
class ConvertToSideTest : public ::testing::TestWithParam<SideCase> {};
// Offsets are compared with exactly one unit, and whatever matches no test comes out as UP. So
// (2,0,0), the real distance between modules, gives UP, and (1,0,-1) gives DOWN because z is
// tested before x.
TEST_P(ConvertToSideTest, OnlyUnitOffsetsAreRecognised) {
    const SideCase c = GetParam();
    EXPECT_EQ(ModuleUtils::ConvertToSide(c.x, c.y, c.z), c.side);
}
INSTANTIATE_TEST_SUITE_P(
    ModuleUtils, ConvertToSideTest,
    ::testing::Values(SideCase{0, 0, 1, Side::UP}, SideCase{0, 0, -1, Side::DOWN},
                      SideCase{-1, 0, 0, Side::LEFT}, SideCase{1, 0, 0, Side::RIGHT},
                      SideCase{0, 1, 0, Side::ADDON}, SideCase{2, 0, 0, Side::UP},
                      SideCase{0, 0, -2, Side::UP},
                      // tested in order z = -1, x = -1, x = +1, y = +1
                      SideCase{1, 0, -1, Side::DOWN}, SideCase{-1, 1, 0, Side::LEFT},
                      SideCase{1, 1, 0, Side::RIGHT}));

struct OffsetCase {
    Vector3 side;
    Vector3Int offset;
};
class CellOffsetTest : public ::testing::TestWithParam<OffsetCase> {};
// Exact halves go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2 and 2.5 becomes 2 again.
// Rounding halves away from zero, as std::round does, would give 1, 2 and 3 and so point at other
// cells.
TEST_P(CellOffsetTest, HalvesGoToEven) {
    const OffsetCase c = GetParam();
    const Vector3Int o = ModuleUtils::Offset(c.side);
    EXPECT_EQ((std::array{o.x, o.y, o.z}), (std::array{c.offset.x, c.offset.y, c.offset.z}));
}
INSTANTIATE_TEST_SUITE_P(ModuleUtils, CellOffsetTest,
                         ::testing::Values(OffsetCase{{0.5f, 0, 1.5f}, {0, 0, 2}},
                                           OffsetCase{{2.5f, 0, 0}, {2, 0, 0}},
                                           OffsetCase{{-0.5f, 0, -1.5f}, {0, 0, -2}},
                                           OffsetCase{{-2.5f, 0.51f, 3.5f}, {-2, 1, 4}},
                                           OffsetCase{{1.9999f, 0, -2.0001f}, {2, 0, -2}}));

TEST_F(ModuleUtilsTest, PlaceSearchesKeepLayersApartAndReturnTheFirstRecord) {
    const Modules grid{Rec(0, 0, 0, {}), Rec(2, 0, 0, {}), Rec(2, 1, 0, {})};
    EXPECT_TRUE(ModuleUtils::IsPlaceBusy(0, 0, 0, grid));
    EXPECT_FALSE(ModuleUtils::IsPlaceBusy(0, 1, 0, grid));
    EXPECT_TRUE(ModuleUtils::IsPlaceBusy(2, 1, 0, grid));

    ShipModule found;
    // This search looks at x and z alone, unlike IsPlaceBusy above, which keeps the layers apart.
    EXPECT_TRUE(ModuleUtils::GetModuleByPosition(2, 0, grid, found));
    EXPECT_EQ(found, grid[1]);  // first one at (2, z 0), whatever its layer
    EXPECT_FALSE(ModuleUtils::GetModuleByPosition(4, 0, grid, found));
    // A failed search resets the output to an empty record rather than leaving the earlier hit in
    // it.
    EXPECT_EQ(found, ShipModule());

    EXPECT_EQ(ModuleUtils::GetShipModule(grid[2].module.get(), grid), grid[2]);
    CargoModule& stranger = world.Module({9, 0, 9});
    EXPECT_FALSE(ModuleUtils::GetShipModule(&stranger, grid).module);
}

// A later candidate must be strictly closer to win, so swapping the two records swaps the answer.
TEST_F(ModuleUtilsTest, ClosestSideTiesKeepTheEarlierRecordThenTheEarlierSide) {
    // Both side points lie at world (2, 0, 0).
    const ShipModule a = Rec(0, 0, 0, {{2, 0, 0}});
    const ShipModule b = Rec(4, 0, 0, {{-2, 0, 0}});
    CargoModule& probe = world.Module({2, 0, 3});
    EXPECT_EQ(ModuleUtils::GetClosestSide(probe, root, {a, b}).shipModule, a);
    EXPECT_EQ(ModuleUtils::GetClosestSide(probe, root, {b, a}).shipModule, b);

    // Two sides of one module at the same distance: the first listed wins.
    const ShipModule c = Rec(0, 0, 0, {{0, 0, 2}, {2, 0, 0}});
    // From (3,0,3) both side points are the square root of 10 away: (0,0,2) by 9 + 1 and (2,0,0)
    // by 1 + 9.
    probe.transform().SetPosition({3, 0, 3});
    const ShipModuleSide side = ModuleUtils::GetClosestSide(probe, root, {c});
    EXPECT_EQ(side.sidePosition, Vector3(0, 0, 2));
    EXPECT_EQ(side.position, Vector3(0, 0, 2));
}

TEST_F(ModuleUtilsTest, ClosestSideCountsVerticalSidesAndGivesTheRestingPlaceInTheBody) {
    // Moving the root off the origin makes body-local and world coordinates differ, so a mix-up of
    // the two would show.
    root.SetPosition({10, 0, 0});
    CargoModule& m = world.Cell(0, 0, 0, {{0, 0, 2}, {0, 1, 0}}, &root);
    const Modules grid{ShipModule(0, 0, 0, &m)};
    // The up side at (10,1,0) is about 0.54 away, the front side at (10,0,2) about 1.92, so height
    // counts in the distance.
    CargoModule& probe = world.Module({10, 1.2f, 0.5f});
    ShipModuleSide side = ModuleUtils::GetClosestSide(probe, root, grid);
    EXPECT_EQ(side.sidePosition, Vector3(0, 1, 0));  // the up side is nearest
    EXPECT_EQ(side.position, Vector3(0, 1, 0));      // body-local, not world

    probe.transform().SetPosition({10, 0, 3});
    side = ModuleUtils::GetClosestSide(probe, root, grid);
    EXPECT_EQ(side.position, Vector3(0, 0, 2));
    // Restricted to one module; a module off the grid gets the "no side" answer.
    EXPECT_EQ(ModuleUtils::GetClosestSide(probe, m, root, grid).shipModule, grid[0]);
    CargoModule& stranger = world.Module({20, 0, 0});
    const ShipModuleSide none = ModuleUtils::GetClosestSide(probe, stranger, root, grid);
    EXPECT_FALSE(none.shipModule.module);
    EXPECT_EQ(none.sidePosition, Vector3::Zero());
}

// With no side to offer, the answer is an empty record with position zero. Read as a cell, that is
// (0,0,0), which the first module here already holds.
TEST_F(ModuleUtilsTest, ClosestSideOnModulesWithoutSidesFallsBackToTheOwnCell) {
    const Modules grid{Rec(0, 0, 0, {}), Rec(2, 0, 0, {})};
    CargoModule& probe = world.Module({5, 0, 5});
    const ShipModuleSide side = ModuleUtils::GetClosestSide(probe, root, grid);
    EXPECT_EQ(side.shipModule, ShipModule());
    EXPECT_EQ(side.position, Vector3::Zero());
}

// Measured to the centres, flat wins narrowly from (1.2,5,0): about 5.06 against 5.14. Measured to
// the side points, tall would win with 1.2 against about 4.47. The result carries two places:
// sidePosition is the cell above the carrier, and position is where the addon rests, the carrier's
// own spot.
TEST_F(ModuleUtilsTest, AddonPlaceGoesToTheClosestCentreNotTheClosestSidePoint) {
    const ShipModule tall = Rec(0, 0, 0, {{0, 5, 0}});
    const ShipModule flat = Rec(2, 0, 0, {{0, 0.6f, 0}});
    CargoModule& probe = world.Module({1.2f, 5, 0});  // tall's side point is nearest
    ShipModuleSide side;
    ASSERT_TRUE(ModuleUtils::GetAddonSide(side, probe, {tall, flat}));
    EXPECT_EQ(side.shipModule, flat);
    EXPECT_EQ(side.sidePosition, Vector3(2, 1, 0));
    EXPECT_EQ(side.position, Vector3(2, 0, 0));

    // Taken above: the other one.
    const ShipModule above = Rec(2, 1, 0, {});
    ASSERT_TRUE(ModuleUtils::GetAddonSide(side, probe, {tall, flat, above}));
    EXPECT_EQ(side.shipModule, tall);
    // The targeted form does not test, and refuses only a module off the grid.
    ASSERT_TRUE(ModuleUtils::GetAddonSide(side, probe, *flat.module, {tall, flat, above}));
    EXPECT_EQ(side.shipModule, flat);
    EXPECT_FALSE(ModuleUtils::GetAddonSide(side, probe, probe, {tall, flat}));
}

// The limit follows from rounding halves to even: 0.5 becomes 0, the module's own layer, while
// 0.51 becomes 1, the layer above.
TEST_F(ModuleUtilsTest, AnAddonPlaceNeedsAnUpSideStrictlyAboveHalf) {
    struct Case {
        float upY;
        bool place;
    };
    for (const Case c : {Case{0.5f, false}, Case{0.51f, true}, Case{1.0f, true}, Case{-1, false}}) {
        const Modules grid{Rec(0, 0, 0, {{0, c.upY, 0}})};
        ShipModuleSide side;
        CargoModule& probe = world.Module({0, 0, 3});
        EXPECT_EQ(ModuleUtils::CanAddonConnect(grid), c.place) << c.upY;
        EXPECT_EQ(ModuleUtils::GetAddonSide(side, probe, grid), c.place) << c.upY;
    }
}

// The target's height is ignored, so the up side (0,1,0) ends at the module's own cell, which is
// taken. A side of a record in layer 1 can still offer a free cell in layer 0, and (-2,3,0) from
// (2,0,0) leads to the taken (0,0,0).
TEST_F(ModuleUtilsTest, ModuleConnectTestsLayerZeroWhateverTheSideHeight) {
    EXPECT_FALSE(ModuleUtils::CanModuleConnect({Rec(0, 0, 0, {{0, 1, 0}})}));  // own cell
    EXPECT_TRUE(ModuleUtils::CanModuleConnect({Rec(0, 1, 0, {{2, 0, 0}})}));
    const Modules full{Rec(0, 0, 0, {{2, 0, 0}}), Rec(2, 0, 0, {{-2, 3, 0}})};
    EXPECT_FALSE(ModuleUtils::CanModuleConnect(full));
}

TEST_F(ModuleUtilsTest, NeighbourTestsAreOneWay) {
    const ShipModule a = Rec(0, 0, 0, {{2, 0, 0}});
    const ShipModule b = Rec(2, 0, 0, {{0, 0, 2}});  // no side back to a
    EXPECT_TRUE(ModuleUtils::IsNeighbour(a, b));
    EXPECT_FALSE(ModuleUtils::IsNeighbour(b, a));
    const Modules grid{a, b};
    EXPECT_EQ(ModuleUtils::GetNeighbours(a, grid), (Modules{b}));
    // The caller puts the starting record in the list itself; GetLoop adds what it reaches and
    // uses the list to skip what is already there.
    Modules loop{a};
    ModuleUtils::GetLoop(a, loop, grid);
    EXPECT_EQ(loop, (Modules{a}));  // listed as a neighbour, but not gathered
}

// The side (-2.4,0,0.4) rounds to (-2,0,0), so both sides of m lead to the core's cell. Main and
// start share that cell and are listed once per side, four entries in all; callers must cope with
// duplicates.
TEST_F(ModuleUtilsTest, NeighboursListEveryRecordAtATargetAndATargetReachedTwiceTwice) {
    const ShipModule main = Rec(0, 0, 0, {{2, 0, 0}});
    const ShipModule start = Rec(0, 0, 0, {});
    const ShipModule m = Rec(2, 0, 0, {{-2, 0, 0}, {-2.4f, 0, 0.4f}});
    const Modules grid{main, start, m};
    EXPECT_EQ(ModuleUtils::GetNeighbours(m, grid), (Modules{main, start, main, start}));
}

// From a the search goes to b, then through b's sides in order: a is already gathered, c is added,
// and e is passed over since it has no side back to c. Back at b, the last side leads to d.
TEST_F(ModuleUtilsTest, LoopGathersMutualLinksDepthFirstAndSkipsGatheredRecords) {
    // (0,0) - (2,0) - (4,0), and (2,0) - (2,2); (4,0) has an extra one-way side to (4,2).
    const ShipModule a = Rec(0, 0, 0, {{2, 0, 0}});
    const ShipModule b = Rec(2, 0, 0, {{-2, 0, 0}, {2, 0, 0}, {0, 0, 2}});
    const ShipModule c = Rec(4, 0, 0, {{-2, 0, 0}, {0, 0, 2}});
    const ShipModule d = Rec(2, 0, 2, {{0, 0, -2}});
    const ShipModule e = Rec(4, 0, 2, {});
    const Modules grid{a, b, c, d, e};
    Modules loop{a};
    ModuleUtils::GetLoop(a, loop, grid);
    EXPECT_EQ(loop, (Modules{a, b, c, d}));

    // The first record at a target that is not yet gathered is the only one tried.
    const ShipModule oneWay = Rec(2, 0, 0, {});
    Modules loop2{a};
    ModuleUtils::GetLoop(a, loop2, {a, oneWay, b});
    EXPECT_EQ(loop2, (Modules{a}));
}

TEST_F(ModuleUtilsTest, EdgeSearches) {
    const ShipModule a = Rec(0, 0, 0, {{2, 0, 0}});
    const ShipModule b = Rec(2, 0, 0, {{-2, 0, 0}, {0, 0, 2}});
    const ShipModule top = Rec(2, 1, 0, {{0, -1, 0}});
    const Modules grid{a, b, top};
    // The addon's down side leads to its carrier's cell in layer 0, which is taken.
    EXPECT_EQ(ModuleUtils::GetEdgeModules(grid), (std::vector<BaseModule*>{b.module.get()}));
    // One unit away: (1,0,0) and (0,0,1) are never taken on a 2-unit grid...
    const ShipModule x1 = Rec(1, 0, 0, {});
    const ShipModule z1 = Rec(0, 0, 1, {});
    // The record a drops out because (1,0,0) and (0,0,1) are taken, even though (-1,0,0) is free.
    EXPECT_EQ(ModuleUtils::GetShipEdgeModules({a, x1, z1}), (Modules{x1, z1}));
    // The z neighbour comes first, whatever the order of the list, and b is left out as it lies
    // two units away.
    EXPECT_EQ(ModuleUtils::GetAllNeighbours(a, {a, x1, z1, b}), (Modules{z1, x1}));
}

// A direct child wins over deeper ones. Without one, the branches are searched and a later match
// replaces an earlier one, so the Muzzle under second beats the one under first.
TEST_F(ModuleUtilsTest, ChildByNameReturnsADirectHitElseTheLastMatch) {
    Scene& s = world.scene();
    Transform& top = s.CreateObject("top").transform();
    Transform& first = s.CreateObject("first", &top).transform();
    Transform& second = s.CreateObject("second", &top).transform();
    Transform& early = s.CreateObject("Muzzle", &first).transform();
    Transform& mid = s.CreateObject("mid", &second).transform();
    Transform& late = s.CreateObject("Muzzle", &mid).transform();
    EXPECT_EQ(ModuleUtils::GetChildByName("Muzzle", top), &late);
    EXPECT_EQ(ModuleUtils::GetChildByName("Muzzle", first), &early);
    EXPECT_EQ(ModuleUtils::GetChildByName("nothing", top), nullptr);
    Transform& direct = s.CreateObject("Muzzle", &top).transform();
    EXPECT_EQ(ModuleUtils::GetChildByName("Muzzle", top), &direct);
}

}  // namespace
}  // namespace dg::test
