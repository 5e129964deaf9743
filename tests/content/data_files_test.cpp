/*
 * Checks that the readers of the units, weapons, scenery and nickname files refuse bad data with
 * an exact message, and that GameContent names a data file it can't find. The first three tests
 * hand lists of slips to one shared helper, which changes the shipped text in memory and parses it
 * again. The last test works on disk instead, with a temporary folder that lacks a different file
 * in each round.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/game_assembly.h"
#include "content/scenery_data.h"
#include "content/weapon_prefabs.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string; the helper's check that the shipped text
// loads is then the first to fail.
std::string Shipped(const char* name) {
    std::ifstream in(fs::path(DRIFTGRID_ASSET_DIR) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Some cases cut text out instead of changing it. Their shipped snippet then includes the comma
// after the entry, so what remains is still valid JSON and the refusal comes from the missing
// setting, not from the syntax.
struct Slip {
    const char* shipped;  // as the shipped file has it (its first occurrence is changed)
    const char* written;
    const char* message;
};

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, so the
// calling test carries on with its next lines. The reader is used again for each slip and so isn't
// forwarded.
template <class F>
void ExpectEachSlipRefused(const char* file, const Slip* begin, const Slip* end, F&& read) {
    const std::string shipped = Shipped(file);
    // The unchanged text must load first; otherwise a refusal below could come from a fault
    // already in the file.
    ASSERT_TRUE(ParseAsset(shipped, file, read)) << "the shipped " << file << " loads";
    for (const Slip* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->written);
        std::string text = shipped;
        const size_t at = text.find(c->shipped);
        ASSERT_NE(at, std::string::npos) << "the shipped file changed";
        // Removes exactly the old snippet's length, whatever the length of the new text.
        text.replace(at, std::string(c->shipped).size(), c->written);
        auto loaded = ParseAsset(text, file, read);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.Error().Message(), c->message);
    }
}

// The path in a message counts from 0: units[0].levels[0][1] is the second setting in the first
// level of the first unit. As the first match in the file is the one changed, moving rows or
// settings there can shift these paths.
TEST(UnitsFile, ABadOrMissingRowNamesTheFieldAndTheRange) {
    // The first slip renames the list that holds the real rows and leaves an empty one in its
    // place, so the first unit the reader asks for is reported. A misspelt kind is likewise
    // reported as the unit that is now absent, Tank, and not as an unknown Tanks.
    const Slip cases[] = {
        {R"("units": [)", R"("units": [], "old": [)",
         "units.json: field 'units': no unit 'ForwardTurret'"},
        {R"("kind": "Tank")", R"("kind": "Tanks")", "units.json: field 'units': no unit 'Tank'"},
        {R"({"type": "TIMER", "value": 0.8})", R"({"type": "TIMER", "value": 0})",
         "units.json: field 'units[0].levels[0][0].value': must be above 0 and at most 3600, got "
         "0"},
        {R"({"type": "DAMAGE", "value": 6})", R"({"type": "DAMAGE", "value": -6})",
         "units.json: field 'units[0].levels[0][1].value': must be above 0 and at most 1e+06, "
         "got -6"},
        {R"({"type": "KNOCKBACK", "value": 0.05})", R"({"type": "KNOCKBACK", "value": -0.05})",
         "units.json: field 'units[0].levels[0][2].value': must be from 0 to 100, got -0.05"},
        {R"({"type": "COUNT", "value": 2})", R"({"type": "COUNT", "value": 0})",
         "units.json: field 'units[1].levels[0][3].value': must be from 1 to 1000, got 0"},
        {R"({"type": "RANGE", "value": 3.5})", R"({"type": "RANGE", "value": 0})",
         "units.json: field 'units[8].levels[0][0].value': must be above 0 and at most 500, got 0"},
        {R"({"type": "MULTIPLIER", "value": 1.2})", R"({"type": "MULTIPLIER", "value": 0})",
         "units.json: field 'units[5].levels[0][0].value': must be above 0 and at most 1000, got "
         "0"},
        // Later levels are percent changes: down is fine, down to nothing is not.
        {R"({"type": "TIMER", "value": -15})", R"({"type": "TIMER", "value": -100})",
         "units.json: field 'units[0].levels[2][0].value': must be above -100 and at most 1000, "
         "got -100"},
        {R"([{"type": "DAMAGE", "value": 30}],)", R"([{"type": "DAMAGE", "value": 3000}],)",
         "units.json: field 'units[0].levels[1][0].value': must be above -100 and at most 1000, "
         "got 3000"},
        // A gun whose level 0 leaves out its damage would never kill.
        {R"({"type": "DAMAGE", "value": 6}, )", "",
         "units.json: field 'units[0].levels[0]': level 0 of 'ForwardTurret' must set DAMAGE"},
        {R"({"type": "TIMER", "value": 2.2}, )", "",
         "units.json: field 'units[1].levels[0]': level 0 of 'Rocket' must set TIMER"},
    };
    ExpectEachSlipRefused("units.json", std::begin(cases), std::end(cases), ReadGameUnits);
}

TEST(WeaponsFile, EveryGunHasARowInRange) {
    // The bare "timer": 0.8 and "speed": 14 snippets rely on the ForwardTurret row holding their
    // first match. The other rows need the gun's name, or a field such as angleRange that leads to
    // the right row.
    const Slip cases[] = {
        {R"("ForwardTurret": {"speed": 14, "timer": 0.8},)", "",
         "weapons.json: field 'ForwardTurret': missing"},
        {R"("Tank": {"speed": 2.5, "timer": 1.6})", R"("Tank": {"speed": 2.5})",
         "weapons.json: field 'Tank.timer': missing"},
        {R"("timer": 0.8)", R"("timer": 0)",
         "weapons.json: field 'ForwardTurret.timer': must be above 0 and at most 3600, got 0"},
        {R"("speed": 14)", R"("speed": 0)",
         "weapons.json: field 'ForwardTurret.speed': must be above 0 and at most 1000, got 0"},
        // The flame does not fly, so its speed may be 0, but not below.
        {R"("FlameThrower": {"speed": 0)", R"("FlameThrower": {"speed": -1)",
         "weapons.json: field 'FlameThrower.speed': must be from 0 to 1000, got -1"},
        {R"("angleRange": 35)", R"("angleRange": 200)",
         "weapons.json: field 'Rocket.angleRange': must be from 0 to 180, got 200"},
    };
    ExpectEachSlipRefused("weapons.json", std::begin(cases), std::end(cases), ReadWeaponTuning);
}

TEST(SceneryFiles, BadBackgroundsTilesAndNamesAreRefused) {
    // Kept in a variable of its own because the second half of the test edits it by hand; the
    // helper reads its own copy.
    std::string text = Shipped(SCENERY_FILE);
    ASSERT_TRUE(ParseAsset(text, SCENERY_FILE, ReadScenery));
    const Slip cases[] = {
        {R"("tileSize": 60)", R"("tileSize": 0)",
         "scenery.json: field 'water.tileSize': must be from 10 to 1000, got 0"},
        {R"("radius": 180)", R"("radius": 20)",
         "scenery.json: field 'planet.radius': must be from 50 to 10000, got 20"},
        {R"("props": 400)", R"("props": -1)",
         "scenery.json: field 'planet.props': must be from 0 to 2000, got -1"},
    };
    ExpectEachSlipRefused(SCENERY_FILE, std::begin(cases), std::end(cases), ReadScenery);

    // Four backgrounds leave a level without its own.
    const size_t night = text.find(R"(    {"name": "Night")");
    // The cut runs from the start of the Night row to the line break that ends the Shallows row,
    // so it removes whole lines and depends on the file keeping one background to a line.
    const size_t end = text.find('\n', text.find(R"({"name": "Shallows")"));
    ASSERT_NE(night, std::string::npos);
    text.erase(night, end - night);
    // With the final rows gone, the last one left still ends in a comma, which JSON doesn't allow.
    // The search goes back from the first closing bracket to that comma and drops it, so the text
    // parses and the refusal is about the number of backgrounds.
    text.replace(text.rfind("},", text.find("]")), 2, "}");
    auto four = ParseAsset(text, SCENERY_FILE, ReadScenery);
    ASSERT_FALSE(four);
    // Levels 0 to 4 are five levels, so four backgrounds are one too few.
    EXPECT_EQ(four.Error().Message(),
              "scenery.json: field 'backgrounds': needs at least 5 backgrounds, one for each of "
              "the levels 0 to 4");

    // A name can fail by length or by content. TheSaltiestPixelAfloat has 22 characters against a
    // limit of 16. Salty\nPixel is only 11 long, but the raw string leaves the escape for the JSON
    // parser, which turns it into a line break, and that isn't printable.
    const Slip names[] = {
        {R"("SaltyPixel")", R"("")",
         "nicknames.json: field 'names[0]': a name must be 1 to 16 printable ASCII characters"},
        {R"("SaltyPixel")", R"("TheSaltiestPixelAfloat")",
         "nicknames.json: field 'names[0]': a name must be 1 to 16 printable ASCII characters"},
        {R"("SaltyPixel")", R"("Salty\nPixel")",
         "nicknames.json: field 'names[0]': a name must be 1 to 16 printable ASCII characters"},
    };
    ExpectEachSlipRefused(NICKNAMES_FILE, std::begin(names), std::end(names), ReadNicknames);
}

// Run from an asset folder, the game needs every file there: a missing one is named, never
// replaced by built-in values.
TEST(GameContentFiles, AMissingDataFileIsNamed) {
    const fs::path dir = fs::temp_directory_path() / "dg_content_missing_files";
    // The list has to hold each file that GameContent needs: one left out here would be absent in
    // every round and could be reported in place of the file under test.
    const char* files[] = {"balance.json",     "units.json",         "weapons.json",
                           "upgrade_kit.json", "stat_upgrades.json", "chests.json",
                           "shops.json",       SCENERY_FILE,         NICKNAMES_FILE};
    for (const char* missing : files) {
        SCOPED_TRACE(missing);
        // Starting from an empty folder brings back the file left out in the round before and
        // clears what an interrupted run may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : files) {
            if (std::string(file) != missing)
                fs::copy_file(fs::path(DRIFTGRID_ASSET_DIR) / file, dir / file);
        }
        // Loading happens in the constructor, and a failure is read from assetError afterwards.
        const GameContent content(dir);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with the full path and reason. Text after that, such as a
        // system message, is allowed.
        EXPECT_EQ(content.assetError.rfind((dir / missing).string() + ": cannot open the file", 0),
                  0u)
            << content.assetError;
    }
    fs::remove_all(dir);
    // The complete folder must load without an error, which shows that the failures above come
    // from the file taken away.
    const GameContent shipped(DRIFTGRID_ASSET_DIR);
    EXPECT_EQ(shipped.assetError, "");
}

}  // namespace
}  // namespace dg
