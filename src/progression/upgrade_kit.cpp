/*
 * Reads the upgrade cards from an asset and draws choices from them. Cards are handed out as
 * pointers into the kit, so the kit must not move or change its list while a restriction, a card
 * slot or a running placement holds one.
 */
#include "progression/upgrade_kit.h"

#include <algorithm>

#include "platform/services/random.h"

namespace dg {

std::vector<const UpgradeData*> UpgradeKit::GetRandomSet(
    const std::vector<const UpgradeData*>& restricted, Random& random) const {
    std::vector<const UpgradeData*> candidates;
    candidates.reserve(upgradeData.size());
    for (const UpgradeData& card : upgradeData)
        candidates.push_back(&card);
    for (const UpgradeData* r : restricted) {
        // Matched by address, not by name; a card restricted twice is simply not found the second
        // time.
        auto it = std::find(candidates.begin(), candidates.end(), r);
        if (it != candidates.end()) candidates.erase(it);
    }
    std::vector<const UpgradeData*> result;
    for (int i = 0; i < 3 && !candidates.empty(); ++i) {
        // This relies on Range leaving out its upper bound: with five candidates the index must be
        // 0 to 4.
        const auto index =
            static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())));
        result.push_back(candidates[index]);
        // Removing the drawn card keeps the set distinct and ends the loop early when fewer than
        // three were left.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (result.empty()) result.push_back(&healData);
    return result;
}

const UpgradeData* UpgradeKit::GetUpgradeByType(std::string_view type) const {
    for (const UpgradeData& card : upgradeData)
        if (card.name == type) return &card;
    return nullptr;
}

const UpgradeData* UpgradeKit::GetRandomUpgrade(Random& random) const {
    // An empty list has no valid index to draw.
    if (upgradeData.empty()) return nullptr;
    return &upgradeData[static_cast<size_t>(
        random.Range(0, static_cast<int32_t>(upgradeData.size())))];
}

namespace {
UpgradeData ReadCard(const AssetReader& r, const TemplateLookup& findTemplate, bool needsTemplate) {
    UpgradeData card;
    card.name = r.ReadString("name");
    card.description = r.ReadString("description", "");
    card.picture = r.ReadString("picture", "");
    card.onlyUpgrade = r.ReadBool("onlyUpgrade", false);
    // A placeable card must name its template, while the heal card may go without.
    if (needsTemplate) {
        card.raftTemplate = r.ReadRef("template", findTemplate);
    } else {
        card.raftTemplate = r.ReadOptionalRef("template", findTemplate);
    }
    return card;
}
}  // namespace

UpgradeKit ReadUpgradeKit(const AssetReader& root, const TemplateLookup& findTemplate) {
    UpgradeKit kit;
    kit.healData = ReadCard(root.ReadObject("heal"), findTemplate, false);
    // UpgradeSystem recognises the heal by this name alone; under another name it would go on to
    // placement.
    if (kit.healData.name != UpgradeData::HEAL)
        root.ReadObject("heal").Fail("the heal card must be named \"Heal\"");
    kit.upgradeData = root.ReadList(
        "cards", [&](const AssetReader& r) { return ReadCard(r, findTemplate, true); });
    // With no cards every level would offer only the heal, and the craft could never grow.
    if (kit.upgradeData.empty()) root.ReadArray("cards").Fail("needs at least one card");
    return kit;
}

}  // namespace dg
