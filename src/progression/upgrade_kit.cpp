#include "progression/upgrade_kit.h"

#include <algorithm>

#include "platform/services/random.h"

namespace dg {

std::vector<const UpgradeData*> UpgradeKit::GetRandomSet(
    const std::vector<const UpgradeData*>& restricted, Random& random) const {
    std::vector<const UpgradeData*> candidates;
    candidates.reserve(_upgradeData.size());
    for (const UpgradeData& card : _upgradeData)
        candidates.push_back(&card);
    for (const UpgradeData* r : restricted) {
        auto it = std::find(candidates.begin(), candidates.end(), r);
        if (it != candidates.end()) candidates.erase(it);
    }
    std::vector<const UpgradeData*> result;
    for (int i = 0; i < 3 && !candidates.empty(); ++i) {
        const auto index =
            static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())));
        result.push_back(candidates[index]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (result.empty()) result.push_back(&_healData);
    return result;
}

const UpgradeData* UpgradeKit::GetUpgradeByType(std::string_view type) const {
    for (const UpgradeData& card : _upgradeData)
        if (card.Name == type) return &card;
    return nullptr;
}

const UpgradeData* UpgradeKit::GetRandomUpgrade(Random& random) const {
    if (_upgradeData.empty()) return nullptr;
    return &_upgradeData[static_cast<size_t>(
        random.Range(0, static_cast<int32_t>(_upgradeData.size())))];
}

namespace {
UpgradeData ReadCard(const AssetReader& r, const TemplateLookup& findTemplate, bool needsTemplate) {
    UpgradeData card;
    card.Name = r.ReadString("name");
    card.Description = r.ReadString("description", "");
    card.Picture = r.ReadString("picture", "");
    card.OnlyUpgrade = r.ReadBool("onlyUpgrade", false);
    if (needsTemplate) {
        card.RaftTemplate = r.ReadRef("template", findTemplate);
    } else {
        card.RaftTemplate = r.ReadOptionalRef("template", findTemplate);
    }
    return card;
}
}  // namespace

UpgradeKit ReadUpgradeKit(const AssetReader& root, const TemplateLookup& findTemplate) {
    UpgradeKit kit;
    kit._healData = ReadCard(root.ReadObject("heal"), findTemplate, false);
    if (kit._healData.Name != UpgradeData::HEAL)
        root.ReadObject("heal").Fail("the heal card must be named \"Heal\"");
    kit._upgradeData = root.ReadList(
        "cards", [&](const AssetReader& r) { return ReadCard(r, findTemplate, true); });
    return kit;
}

Result<UpgradeKit> LoadUpgradeKit(const std::filesystem::path& file,
                                  const TemplateLookup& findTemplate) {
    return LoadAsset(file, [&](const AssetReader& r) { return ReadUpgradeKit(r, findTemplate); });
}

}  // namespace dg
