/*
 * Turns the parsed shops file into an ItemShops value, checking the fields as they are read.
 * LoadItemShops opens the file through LoadAsset and passes its root to ReadItemShops, which reads
 * the module shop first because the skin shop's type is compared with it afterwards. A fault is
 * reported through the reader of the row, list or shop it belongs to.
 */
#include "content/item_shops.h"

#include <algorithm>

#include "platform/assets/asset_ranges.h"

namespace dg {

namespace {

constexpr IntRange PRICE{0, 100000000};

std::string ReadShopType(const AssetReader& shop) {
    std::string type = shop.ReadString("type");
    if (type.empty()) shop.Fail("'type' must not be empty");
    return type;
}

Color ReadChannelsIn01(const AssetReader& row) {
    const Color c = row.ReadColor("color");
    for (float channel : {c.r, c.g, c.b, c.a}) {
        // Written as a negated range test so that NaN is refused too: both comparisons are false
        // for it, while a test for "below 0 or above 1" would let it pass. Alpha is checked like
        // the colours.
        if (!(channel >= 0.0f && channel <= 1.0f)) row.Fail("'color' channels must lie in 0 to 1");
    }
    return c;
}

}  // namespace

ItemShops ReadItemShops(const AssetReader& root, const StartKindTest& isKind) {
    ItemShops out;
    const AssetReader modules = root.ReadObject("modules");
    out.moduleShopType = ReadShopType(modules);
    out.moduleItemCost = ReadIntIn(modules, "itemCost", PRICE);
    const AssetReader moduleItems = modules.ReadArray("items");
    for (size_t i = 0; i < moduleItems.Size(); ++i) {
        const AssetReader row = moduleItems.At(i);
        ModuleShopItem item;
        item.kind = row.ReadString("kind");
        // An empty `isKind` refuses every kind; testing it first also keeps an empty std::function
        // from being called, which would throw.
        if (!isKind || !isKind(item.kind))
            row.Fail("'" + item.kind + "' is no start module (a gun card of the upgrade kit)");
        // Two rows of one kind would share its stored level and price.
        const bool twice =
            std::any_of(out.modules.begin(), out.modules.end(),
                        [&](const ModuleShopItem& m) { return m.kind == item.kind; });
        if (twice) row.Fail("'" + item.kind + "' is already on sale in an earlier row");
        item.cost = ReadIntIn(row, "Cost", PRICE);
        item.costMultiplier = ReadFloatIn(row, "CostMultiplier", {0.0f, 1e8f});
        out.modules.push_back(std::move(item));
    }
    // The counts are checked after the rows are read, so a faulty row is met before a wrong count.
    if (out.modules.empty()) moduleItems.Fail("needs at least one start module");
    // What the module screen has room for.
    if (out.modules.size() > ItemShops::MAX_START_MODULES)
        moduleItems.Fail("at most " + std::to_string(ItemShops::MAX_START_MODULES) +
                         " start modules");

    const AssetReader skins = root.ReadObject("skins");
    out.skinShopType = ReadShopType(skins);
    if (out.skinShopType == out.moduleShopType)
        skins.Fail("'type' must differ from the module shop's: the two would share their keys");
    out.skinItemCost = ReadIntIn(skins, "itemCost", PRICE);
    const AssetReader skinItems = skins.ReadArray("items");
    for (size_t i = 0; i < skinItems.Size(); ++i) {
        const AssetReader row = skinItems.At(i);
        out.skins.push_back({row.ReadString("name"), ReadChannelsIn01(row)});
    }
    if (out.skins.empty()) skinItems.Fail("needs at least one skin");
    if (out.skins.size() > ItemShops::MAX_SKINS)
        skinItems.Fail("at most " + std::to_string(ItemShops::MAX_SKINS) + " skins");
    return out;
}

Result<ItemShops> LoadItemShops(const std::filesystem::path& file, const StartKindTest& isKind) {
    // `isKind` is only borrowed by the lambda, which is enough because the finished result is what
    // comes back.
    return LoadAsset(file, [&](const AssetReader& root) { return ReadItemShops(root, isKind); });
}

}  // namespace dg
