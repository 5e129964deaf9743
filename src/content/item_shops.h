#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/math/color.h"

namespace dg {

// A start module on sale in the module shop, and the price of its levels.
struct ModuleShopItem {
    std::string kind;             // the kind identifier: its upgrade card and its gun template
    int32_t cost = 0;             // the first level bought
    float costMultiplier = 0.0f;  // later levels cost this × the level reached
};

struct SkinShopItem {
    std::string name;  // on the swatch
    Color color;       // the hull of every module of the craft
};

// shops.json: the module shop and the skin shop, each with its type word (part of every key it
// stores, so the two must differ) and the one price of its items. Item 0 of each is owned from
// the start.
struct ItemShops {
    static constexpr size_t MAX_START_MODULES = 5;
    static constexpr size_t MAX_SKINS = 8;

    std::string moduleShopType;
    int32_t moduleItemCost = 0;
    std::vector<ModuleShopItem> modules;
    std::string skinShopType;
    int32_t skinItemCost = 0;
    std::vector<SkinShopItem> skins;
};

// `isKind` says whether a kind identifier names a start module the game can build (a card of
// the kit with a gun template). A kind on sale twice, or unknown, is an error naming the row.
using StartKindTest = std::function<bool(std::string_view)>;
ItemShops ReadItemShops(const AssetReader& root, const StartKindTest& isKind);
Result<ItemShops> LoadItemShops(const std::filesystem::path& file, const StartKindTest& isKind);

inline constexpr const char* ITEM_SHOPS_FILE = "shops.json";

}  // namespace dg
