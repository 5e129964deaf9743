/*
 * Checks the JSON asset reader on a small chapter format. ReadChapter pulls typed fields out of an
 * AssetReader, and ParseAsset or LoadAsset turns the outcome into a Result with either the chapter
 * or an AssetError made of file, field path and problem. One valid document, CHAPTER, is the base:
 * the bad-document cases each make a single text edit to it and compare the path and message that
 * come out. Those edits are found by search and some messages quote line and column, so changing
 * the layout of CHAPTER can break them. The remaining tests use real files and loaders that throw
 * or reject a value themselves.
 */
#include "platform/assets/asset_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace dg {
namespace {

namespace fs = std::filesystem;

// A small stand-in for the game's chapter data, enough to exercise every kind of field.
enum class Side { UP, DOWN, LEFT, RIGHT, ADDON };

// Chapters refer to templates by address, so two references to one name must compare equal as
// pointers.
struct MobTemplate {
    std::string name;
};

struct Wave {
    float time = 0;
    int32_t count = 0;
    bool boss = false;
    std::vector<const MobTemplate*> mobs;
};

struct Chapter {
    std::string chapterTime;
    Side side = Side::UP;
    Vector3 spawnOffset;
    Color fog;
    Color tint;
    std::vector<float> angles;
    AnimationCurve levelCurve;
    float curveMultiplier = 1;
    const MobTemplate* finalBoss = nullptr;
    std::vector<Wave> waves;
};

// A function-local static map: its nodes never move and live until the program ends, which keeps
// the handed-out pointers valid. std::less<> lets find take a string_view without building a
// string.
const std::map<std::string, MobTemplate, std::less<>>& Templates() {
    static const std::map<std::string, MobTemplate, std::less<>> TEMPLATES{
        {"Shark", {"Shark"}}, {"Whale", {"Whale"}}, {"Golem", {"Golem"}}};
    return TEMPLATES;
}

// Null means the name is not known. The reader turns that into an error such as "unknown template
// 'Kraken'" at the field's path.
const MobTemplate* FindTemplate(std::string_view name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}

// A read without a default makes the field required, and its absence gives "missing"; a read with
// a default makes it optional. A member that is neither read nor ignored is reported as "unknown
// field", so a new member in the data needs a line here too.
Chapter ReadChapter(const AssetReader& root) {
    Chapter chapter;
    chapter.chapterTime = root.ReadString("_chapterTime");
    // The order of the names matters to the tests: the error for an unknown value lists them as
    // they stand here.
    chapter.side = root.ReadEnum<Side>("_side", {{"UP", Side::UP},
                                                 {"DOWN", Side::DOWN},
                                                 {"LEFT", Side::LEFT},
                                                 {"RIGHT", Side::RIGHT},
                                                 {"ADDON", Side::ADDON}});
    chapter.spawnOffset = root.ReadVector3("_spawnOffset", Vector3(0, 0, 0));
    chapter.fog = root.ReadColor("_fog");
    chapter.tint = root.ReadColor("_tint", Color::White());
    chapter.angles = root.ReadFloats("_angles");
    chapter.levelCurve = root.ReadCurve("_levelCurve");
    chapter.curveMultiplier = root.ReadFloat("_curveMultiplier", 1.0f);
    // Optional covers null, which gives a null pointer. A name that the lookup does not know is
    // still an error, as the Hydra case shows.
    chapter.finalBoss = root.ReadOptionalRef("_finalBoss", FindTemplate);
    // Marks the member as known without looking at its shape; otherwise it would be reported as an
    // unknown field.
    root.Ignore("_editorNotes");
    // The lambda runs once per element with a reader that knows its place, so nested lists build
    // up paths such as _waves[0]._mobs[0]._template.
    chapter.waves = root.ReadList("_waves", [](const AssetReader& w) {
        Wave wave;
        wave.time = w.ReadFloat("_time");
        wave.count = w.ReadInt("_count");
        wave.boss = w.ReadBool("_boss", false);
        wave.mobs = w.ReadList(
            "_mobs", [](const AssetReader& mob) { return mob.ReadRef("_template", FindTemplate); });
        return wave;
    });
    return chapter;
}

constexpr const char* CHAPTER = R"({
  "// note": "comments are members starting with //",
  "_chapterTime": "10:00",
  "_side": "LEFT",
  "_spawnOffset": [1, 2.5, -3],
  "_fog": "#336699",
  "_angles": [0, 45.5, 90],
  "_levelCurve": [[0, 1], {"time": 2, "value": 3, "in": 0.5, "out": "inf"}, [1, 2, 0, 1]],
  "_finalBoss": null,
  "_editorNotes": {"anything": [1, 2]},
  "_waves": [
    {"_time": 30, "_count": 5, "_mobs": [{"_template": "Shark"}]},
    {"_time": 45.5, "_count": 3.0, "_boss": true,
     "_mobs": [{"_template": "Whale"}, {"_template": "Shark"}]},
    {"_time": 60, "_count": 8, "_mobs": [{"_template": "Golem"}]}
  ]
})";

TEST(AssetReaderTest, ValidNestedDocumentLoads) {
    Result<Chapter> result = ParseAsset(CHAPTER, "assets/chapter1.json", ReadChapter);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const Chapter& c = result.Value();

    EXPECT_EQ(c.chapterTime, "10:00");
    EXPECT_EQ(c.side, Side::LEFT);
    EXPECT_EQ(c.spawnOffset.x, 1.0f);
    EXPECT_EQ(c.spawnOffset.y, 2.5f);
    EXPECT_EQ(c.spawnOffset.z, -3.0f);
    // Six hex digits carry no alpha, so the colour comes out opaque.
    EXPECT_EQ(c.fog, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}));
    EXPECT_EQ(c.tint, Color::White()) << "absent optional field takes the default";
    EXPECT_EQ(c.angles, (std::vector<float>{0.0f, 45.5f, 90.0f}));
    EXPECT_EQ(c.curveMultiplier, 1.0f);
    EXPECT_EQ(c.finalBoss, nullptr);

    ASSERT_EQ(c.levelCurve.keys.size(), 3u);
    EXPECT_EQ(c.levelCurve.keys[1].time, 1.0f) << "keys are sorted by time";
    // This is the document's third key, [1, 2, 0, 1], moved to index 1 by the sort. The object key
    // at time 2 therefore ends up at index 2.
    EXPECT_EQ(c.levelCurve.keys[1].outTangent, 1.0f);
    EXPECT_EQ(c.levelCurve.keys[2].inTangent, 0.5f);
    EXPECT_TRUE(std::isinf(c.levelCurve.keys[2].outTangent));

    ASSERT_EQ(c.waves.size(), 3u);
    EXPECT_EQ(c.waves[1].time, 45.5f);
    EXPECT_EQ(c.waves[1].count, 3);
    EXPECT_TRUE(c.waves[1].boss);
    EXPECT_FALSE(c.waves[0].boss);
    ASSERT_EQ(c.waves[1].mobs.size(), 2u);
    // Compares addresses, not names: both sides must point to the same entry of the template map.
    EXPECT_EQ(c.waves[1].mobs[0], FindTemplate("Whale")) << "references keep their identity";
    EXPECT_EQ(c.waves[2].mobs[0]->name, "Golem");
}

TEST(AssetReaderTest, MessageNamesFileFieldAndProblem) {
    // Swaps the 11 characters of "_count": 8 for the same number in quotes. Only the last wave has
    // that count, hence index 2 in the path.
    Result<Chapter> result =
        ParseAsset(std::string(CHAPTER).replace(std::string(CHAPTER).find("\"_count\": 8"), 11,
                                                "\"_count\": \"8\""),
                   "assets/chapter1.json", ReadChapter);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Message(),
              "assets/chapter1.json: field '_waves[2]._count': expected an integer, got a string");
    // With an empty field, the message leaves out the field part altogether.
    EXPECT_EQ((AssetError{"a.json", "", "invalid JSON"}).Message(), "a.json: invalid JSON");
}

// Each way a document can be wrong: one edit of the valid chapter, and the error it must give.
struct BadDocument {
    // Becomes the suffix of the test name, so it must be unique and use only characters that
    // GoogleTest accepts there.
    const char* name;
    // Only the first occurrence is replaced, so the text must be long enough to hit the intended
    // place.
    const char* find;
    const char* replace;
    // Path of the offending value, with list indices from zero; empty when the text could not be
    // parsed at all.
    const char* field;
    const char* problem;  // exact, or a prefix when it ends in "..."
};

class BadChapter : public testing::TestWithParam<BadDocument> {};

TEST_P(BadChapter, GivesTheExactError) {
    const BadDocument& bad = GetParam();
    std::string text = CHAPTER;
    size_t at = text.find(bad.find);
    // Catches a search text that no longer occurs in CHAPTER; replace would throw if given npos as
    // its position.
    ASSERT_NE(at, std::string::npos) << bad.find;
    text.replace(at, std::string(bad.find).size(), bad.replace);

    Result<Chapter> result = ParseAsset(text, "assets/chapter1.json", ReadChapter);
    ASSERT_FALSE(result.Ok());
    const AssetError& error = result.Error();
    EXPECT_EQ(error.file, "assets/chapter1.json");
    EXPECT_EQ(error.field, bad.field);
    std::string problem = bad.problem;
    // Cuts off the three dots and compares only that much, which leaves the rest of the parser's
    // own wording open.
    if (problem.size() > 3 && problem.substr(problem.size() - 3) == "...") {
        problem.resize(problem.size() - 3);
        EXPECT_EQ(error.problem.substr(0, problem.size()), problem) << error.problem;
    } else {
        EXPECT_EQ(error.problem, problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadChapter,
    testing::Values(
        BadDocument{"WrongType", R"("_time": 60)", R"("_time": "60")", "_waves[2]._time",
                    "expected a number, got a string"},
        BadDocument{"Missing", R"("_time": 30, )", "", "_waves[0]._time", "missing"},
        BadDocument{"MissingArray", R"("_angles": [0, 45.5, 90],)", "", "_angles", "missing"},
        BadDocument{"UnknownTemplate", R"({"_template": "Shark"}]},)",
                    R"({"_template": "Kraken"}]},)", "_waves[0]._mobs[0]._template",
                    "unknown template 'Kraken'"},
        BadDocument{"UnknownOptionalTemplate", R"("_finalBoss": null)", R"("_finalBoss": "Hydra")",
                    "_finalBoss", "unknown template 'Hydra'"},
        BadDocument{"UnknownEnum", R"("LEFT")", R"("SIDEWAYS")", "_side",
                    "unknown value 'SIDEWAYS' (expected one of UP, DOWN, LEFT, RIGHT, ADDON)"},
        BadDocument{"SyntaxError", R"("_chapterTime": "10:00",)", R"("_chapterTime" "10:00",)", "",
                    "invalid JSON at line 3, column 24: syntax error..."},
        BadDocument{"Truncated", R"(  ]
})",
                    "  ]", "", "invalid JSON at line 16, column 4: syntax error..."},
        // JSON has no infinity; the parser gives up on such a number as no syntax error.
        BadDocument{"NumberOverflow", R"("_time": 60)", R"("_time": 1e400)", "",
                    "invalid JSON: number overflow parsing '1e400'"},
        BadDocument{"MisspeltOptionalField", R"("_boss": true)", R"("_bosss": true)",
                    "_waves[1]._bosss", "unknown field"},
        BadDocument{"UnknownFieldInCurveKey", R"("in": 0.5)", R"("inn": 0.5)", "_levelCurve[1].inn",
                    "unknown field"},
        BadDocument{"Duplicate", R"("_count": 3.0,)", R"("_count": 3, "_count": 4,)",
                    "_waves[1]._count", "appears twice"},
        BadDocument{"FractionalInteger", R"("_count": 3.0)", R"("_count": 2.5)", "_waves[1]._count",
                    "expected an integer, got 2.5"},
        BadDocument{"IntegerTooLarge", R"("_count": 8)", R"("_count": 3000000000)",
                    "_waves[2]._count", "integer 3000000000 does not fit in 32 bits"},
        BadDocument{"BoolAsNumber", R"("_boss": true)", R"("_boss": 1)", "_waves[1]._boss",
                    "expected true or false, got an integer"},
        BadDocument{"BadHexColour", R"("#336699")", R"("#3366")", "_fog",
                    "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#3366\""},
        BadDocument{"ShortVector", R"([1, 2.5, -3])", R"([1, 2.5])", "_spawnOffset",
                    "expected [x, y, z], got 2 numbers"},
        BadDocument{"VectorElement", R"([1, 2.5, -3])", R"([1, "y", -3])", "_spawnOffset[1]",
                    "expected a number, got a string"},
        BadDocument{"CurveKeyTwice", R"([1, 2, 0, 1])", R"([2, 5])", "_levelCurve[2]",
                    "a second key at time 2"},
        BadDocument{"ArrayElementType", R"([0, 45.5, 90])", R"([0, null, 90])", "_angles[1]",
                    "expected a number, got null"},
        BadDocument{"ObjectExpected", R"({"_template": "Golem"})", R"("Golem")",
                    "_waves[2]._mobs[0]", "expected an object, got a string"}),
    [](const testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

TEST(AssetReaderTest, FileProblems) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/dg-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;

    auto missing = LoadAsset(dir / "nothing.json", ReadChapter);
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().file, (dir / "nothing.json").string());
    EXPECT_EQ(missing.Error().field, "");
    EXPECT_EQ(missing.Error().problem, "cannot open the file (No such file or directory)");

    // On Linux a directory can be opened for reading and fails only when read, so it needs a
    // message of its own.
    fs::create_directory(dir / "folder.json");
    auto folder = LoadAsset(dir / "folder.json", ReadChapter);
    ASSERT_FALSE(folder.Ok());
    EXPECT_EQ(folder.Error().problem, "is a directory, not a file");

    std::ofstream(dir / "empty.json").close();
    auto empty = LoadAsset(dir / "empty.json", ReadChapter);
    ASSERT_FALSE(empty.Ok());
    // The 35 characters end with the first letter of the parser's message, enough to show the
    // position and that some text follows.
    EXPECT_EQ(empty.Error().problem.substr(0, 35), "invalid JSON at line 1, column 1: s");

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadAsset reads it.
    std::ofstream(dir / "list.json") << "[1, 2]";
    auto list = LoadAsset(dir / "list.json", ReadChapter);
    ASSERT_FALSE(list.Ok());
    EXPECT_EQ(list.Error().Message(),
              (dir / "list.json").string() + ": expected an object, got an array");

    // Neither may block or throw: a pipe has no writer here, a loop has no end.
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    auto pipe = LoadAsset(dir / "pipe.json", ReadChapter);
    ASSERT_FALSE(pipe.Ok());
    EXPECT_EQ(pipe.Error().problem, "is not a regular file (a named pipe)");
    // A relative link target is resolved from the link's own directory, so this link points to
    // itself.
    fs::create_symlink("loop.json", dir / "loop.json");
    auto loop = LoadAsset(dir / "loop.json", ReadChapter);
    ASSERT_FALSE(loop.Ok());
    EXPECT_EQ(loop.Error().problem, "cannot open the file (Too many levels of symbolic links)");

    std::ofstream(dir / "chapter.json") << CHAPTER;
    auto good = LoadAsset(dir / "chapter.json", ReadChapter);
    EXPECT_TRUE(good.Ok()) << good.Error().Message();
    // The same valid document behind the three bytes of the mark, which the loader has to skip
    // before parsing.
    std::ofstream(dir / "marked.json") << "\xEF\xBB\xBF" << CHAPTER;
    auto marked = LoadAsset(dir / "marked.json", ReadChapter);
    EXPECT_TRUE(marked.Ok()) << "a UTF-8 byte-order mark is no error: " << marked.Error().Message();
    fs::remove_all(dir);
}

TEST(AssetReaderTest, OtherExceptionsFromTheLoaderBecomeErrors) {
    // The return type is spelt out because the body only throws; it would otherwise be deduced as
    // void.
    auto result = ParseAsset("{}", "a.json", [](const AssetReader&) -> int {
        throw std::runtime_error("pool size is zero");
    });
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Message(), "a.json: loading failed: pool size is zero");

    // A loader can also reject a value it has read, at that value's path.
    auto custom = ParseAsset(R"({"_count": -1})", "a.json", [](const AssetReader& root) {
        // The reader obtained here carries its own path, which is how Fail can name '_count'
        // without being told. The dereference relies on the field being present in the text above.
        AssetReader count = *root.ReadOptional("_count");
        if (count.AsInt() < 0) count.Fail("must not be negative");
        return 0;
    });
    ASSERT_FALSE(custom.Ok());
    EXPECT_EQ(custom.Error().Message(), "a.json: field '_count': must not be negative");
}

}  // namespace
}  // namespace dg
