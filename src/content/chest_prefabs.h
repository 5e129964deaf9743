#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/assets/asset_reader.h"
#include "platform/scene/prefab.h"

namespace dg {

class ChestBonusSystem;
class CurrencySystem;
class GlobalUI;
class LuckWheel;
class MainModule;
class Scene;
class UpgradeKit;
struct UpgradeCards;

// assets/chests.json: what a chest pays and how the luck wheel spins.
struct ChestBalance {
    int32_t coins = 0;        // a chest's base coins, before the income multiplier
    int32_t randomDelta = 0;  // the largest deviation from them; at most `coins`
    float radius = 0.0f;      // the chest's trigger, which the collection sweep has to touch
    int32_t healAmount = 0;   // percent of each module's stock health, when no unit can rise
    float startTimer = 0.0f;  // a spin lasts from startTimer to endTimer seconds
    float endTimer = 0.0f;
    float timerTransition = 0.0f;       // the first interval between two highlight steps
    float deltaTimerTransition = 0.0f;  // added to the interval after every step
};

// A value outside its range stops the load with the field and the range.
ChestBalance ReadChestBalance(const AssetReader& root);
Result<ChestBalance> LoadChestBalance(const std::filesystem::path& file);

// The chests' file, relative to the asset folder.
inline constexpr const char* CHESTS_FILE = "chests.json";

// The chest that mini-bosses and bosses leave: a banded wooden box on the collectable layer
// with a gold arrow bobbing over it and a sparkle, so that it is spotted from afar.
class ChestPrefabs {
public:
    explicit ChestPrefabs(const ChestBalance& balance);
    ChestPrefabs(const ChestPrefabs&) = delete;
    ChestPrefabs& operator=(const ChestPrefabs&) = delete;

    const Prefab& ChestTemplate() const { return *chest_; }
    const ChestBalance& Settings() const { return balance_; }

private:
    ChestBalance balance_;
    std::unique_ptr<Prefab> chest_;
};

// The luck wheel's panel on the 1080 x 1920 canvas, hidden: 16 slots round the edge of a
// 5 x 5 board, the won picture, "+1 LEVEL" and the coin counter in its middle, and the SPIN,
// SKIP and CLAIM buttons under it at one place. It sits right above the card panel among the
// interface's panels, so that the pause menu and the end screens still cover it. With `cards`
// the result names the won kind by its card's title. Sets `ui.luckWheel`.
LuckWheel& BuildLuckWheelPanel(Scene& scene, GlobalUI& ui, const ChestBalance& balance,
                               const UpgradeCards* cards = nullptr);

struct ChestSetup {
    MainModule* player = nullptr;
    const UpgradeKit* kit = nullptr;  // the slots' pictures
    const ChestPrefabs* prefabs = nullptr;
    CurrencySystem* currency = nullptr;   // null: the scene's
    GlobalUI* ui = nullptr;               // null: no wheel (a chest then raises a unit at once)
    const UpgradeCards* cards = nullptr;  // the kinds' titles on the result; null: none
};

// Adds the chests to a built game scene: the chest bonus system on the player's core, next to
// its upgrade system (call after BuildProgression), and the wheel panel.
ChestBonusSystem* BuildChests(Scene& scene, const ChestSetup& setup);

}  // namespace dg
