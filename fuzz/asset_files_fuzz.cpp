// Every data file the game loads, through the loader the game uses for it. The first byte
// picks the file; the rest is its text. A chapter file is written into a fresh copy of the
// shipped chapter folder, so the other two (its enemy table and patterns) are the real ones;
// templates are looked up in the shipped content, as the game looks them up. What loads is
// then used the way the game first uses it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "content/balance.h"
#include "content/chest_prefabs.h"
#include "content/game_assembly.h"
#include "content/item_shops.h"
#include "content/module_prefabs.h"
#include "content/progression_prefabs.h"
#include "content/scenery_data.h"
#include "content/stat_shop.h"
#include "content/weapon_prefabs.h"
#include "enemies/chapter_config.h"
#include "enemies/chapter_loader.h"
#include "enemies/pattern_base.h"
#include "fuzz_support.h"
#include "platform/services/random.h"
#include "ship/unit_level_table.h"

namespace dg::fuzz {
namespace {

namespace fs = std::filesystem;

// Relative to the asset folder; the first byte of an input, modulo the count, indexes this.
enum FileKind : size_t {
    Chapter,
    EnemyTable,
    Patterns,
    Units,
    Weapons,
    UpgradeKit,
    StatShop,
    BalanceFile,
    ItemShopsFile,
    ChestsFile,
    SceneryFile,
    NicknamesFile,
};
// New kinds go at the end: the corpus's kind bytes keep naming the same files.
constexpr std::array<const char*, 12> FILES = {
    DEFAULT_CHAPTER,
    "chapters/enemies_1.json",
    "chapters/patterns.json",
    "units.json",
    "weapons.json",
    "upgrade_kit.json",
    "stat_upgrades.json",
    "balance.json",
    ITEM_SHOPS_FILE,
    CHESTS_FILE,
    SCENERY_FILE,
    NICKNAMES_FILE,
};

// The shipped templates; built once, never changed (every lookup is const).
const GameContent& Shipped() {
    static const GameContent CONTENT(DRIFTGRID_ASSET_DIR);
    return CONTENT;
}

void ExpectNamedError(const AssetError& error) {
    const std::string message = error.Message();
    Expect(!error.problem.empty(), "a data file was refused without a reason");
    Expect(message.find(".json") != std::string::npos, "the message does not name the file");
}

// What the wave manager does with a chapter it starts: a run-time copy, the spawn interval,
// the first mob and the catch-up spawn at each wave's end, the level curve over the chapter,
// the tougher copy of the next loop.
void PlayChapter(const ChapterConfig& authored) {
    ChapterConfig chapter;
    chapter.CopyFrom(authored);
    Random random(0);
    float elapsed = 0.0f;
    for (int i = 0; i < chapter.Waves(); ++i) {
        const Wave& wave = *chapter.GetWave(i);
        (void)wave.GetSpawnTime();
        Expect(chapter.GetEnemyData(wave.GetMob(random)) != nullptr, "a wave mob has no row");
        if (const PatternBase* pattern = wave.GetPattern()) {
            pattern->GetPoints(1, Vector3::Zero(), random);
            pattern->GetPoints(wave.GetCount() - 1, Vector3::Zero(), random);
        }
        elapsed += wave.GetTime();
        (void)chapter.GetLevelByTime(elapsed);
        (void)chapter.GetWaveByTime(elapsed);
        (void)FloatToStringTime(elapsed);
    }
    chapter.IncreaseParamsBy(1.1f);
}

template <class T>
bool Loaded(const Result<T>& result) {
    if (!result) ExpectNamedError(result.Error());
    return result.Ok();
}

void Load(FileKind kind, const fs::path& dir) {
    const fs::path file = dir / FILES[kind];
    switch (kind) {
        case Chapter:
        case EnemyTable:
        case Patterns: {
            auto chapter = LoadChapter(dir / DEFAULT_CHAPTER, [](std::string_view name) {
                return Shipped().FindMob(name);
            });
            if (Loaded(chapter)) PlayChapter(*chapter.Value());
            return;
        }
        case Units: {
            auto units = LoadUnitLevelTable(file);
            if (!Loaded(units)) return;
            const ModulePrefabs modules(&units.Value());
            const WeaponPrefabs weapons(Shipped().balance, std::move(units.Value()));
            return;
        }
        case Weapons: {
            auto tuning = LoadWeaponTuning(file);
            if (Loaded(tuning)) const WeaponPrefabs weapons(Shipped().balance, {}, tuning.Value());
            return;
        }
        case UpgradeKit: {
            auto cards = LoadUpgradeCards(file, Shipped().progression->ModuleLookup());
            if (!Loaded(cards)) return;
            Random random(0);
            for (const UpgradeData* card : cards.Value().kit.GetRandomSet({}, random))
                (void)cards.Value().TitleOf(card->name);
            return;
        }
        case StatShop:
            Loaded(LoadStatShopRows(file));
            return;
        case BalanceFile:
            Loaded(LoadBalance(file));
            return;
        case ItemShopsFile:
            // The game's own test of a start module's kind.
            Loaded(LoadItemShops(file, [](std::string_view kind) {
                return Shipped().cards.kit.GetUpgradeByType(kind) &&
                       Shipped().weapons->FindModule(kind);
            }));
            return;
        case ChestsFile:
            if (auto chests = LoadChestBalance(file); Loaded(chests))
                const ChestPrefabs prefabs(chests.Value());
            return;
        case SceneryFile:
            Loaded(LoadScenery(file));
            return;
        case NicknamesFile:
            Loaded(LoadNicknames(file));
            return;
    }
}

bool CopyChapterFolder(const fs::path& to) {
    std::error_code ec;
    fs::copy(fs::path(DRIFTGRID_ASSET_DIR) / "chapters", to / "chapters", ec);
    return !ec;
}

}  // namespace
}  // namespace dg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {  // NOLINT
    using namespace dg::fuzz;
    if (size == 0) return 0;
    const auto kind = static_cast<FileKind>(data[0] % FILES.size());
    TempDir dir;
    if (!dir.Ok()) return 0;
    if (kind <= Patterns && !CopyChapterFolder(dir.Path())) return 0;
    if (!WriteFile(dir.Path() / FILES[kind], AsText(data + 1, size - 1))) return 0;
    Load(kind, dir.Path());
    return 0;
}
