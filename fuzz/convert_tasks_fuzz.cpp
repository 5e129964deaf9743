// `driftgrid convert-tasks IN OUT` over a damaged task file or a damaged target chapter. The
// first byte says which one the rest of the input is (even: the task file, odd: the chapter);
// the other one and the chapter's enemy table and patterns are the shipped ones, in a fresh
// folder per input. Whatever the files hold, the converter either writes a chapter the game
// loads or says why and leaves the chapter as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/game_assembly.h"
#include "enemies/chapter_loader.h"
#include "enemies/convert_tasks.h"
#include "fuzz_support.h"

namespace dg::fuzz {
namespace {

namespace fs = std::filesystem;

// A task file that converts against the shipped chapter: its rows are numbers in the
// chapter's enemy table.
constexpr const char* TASK = R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring_near",
    "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"]},
               {"_time": 12.5, "_count": 1, "_mobs": ["boss 2 x"]}]})";

bool CopyChapterFolder(const fs::path& to) {
    std::error_code ec;
    fs::copy(fs::path(DRIFTGRID_ASSET_DIR) / "chapters", to, ec);
    return !ec;
}

}  // namespace
}  // namespace dg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {  // NOLINT
    using namespace dg;
    using namespace dg::fuzz;
    if (size == 0) return 0;
    const bool damagedChapter = (data[0] & 1) != 0;
    const std::string_view text = AsText(data + 1, size - 1);
    TempDir dir;
    if (!dir.Ok() || !CopyChapterFolder(dir.Path())) return 0;
    const fs::path in = dir.Path() / "tasks.json";
    const fs::path out = dir.Path() / "chapter_1.json";
    if (!WriteFile(in, damagedChapter ? std::string_view(TASK) : text)) return 0;
    if (damagedChapter && !WriteFile(out, text)) return 0;
    const std::string before = ReadFile(out);

    std::string error;
    const int code = ConvertTasks(in, out, error);
    Expect(code == 0 || code == 1, "the converter returned neither 0 nor 1");
    if (code != 0) {
        Expect(!error.empty(), "the converter failed without a message");
        Expect(ReadFile(out) == before, "a failed conversion changed the chapter");
        return 0;
    }
    Expect(!fs::exists(out.string() + ".tmp"), "the converter left its temporary file");
    if (damagedChapter) return 0;  // the chapter may have been unloadable before
    const GameContent content(DRIFTGRID_ASSET_DIR);
    auto chapter =
        LoadChapter(out, [&content](std::string_view name) { return content.FindMob(name); });
    if (!chapter) std::fprintf(stderr, "%s\n", chapter.Error().Message().c_str());
    Expect(static_cast<bool>(chapter), "the converter wrote a chapter the game refuses");
    return 0;
}
