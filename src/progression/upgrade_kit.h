#pragma once

#include <string_view>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/scene/prefab.h"
#include "progression/upgrade_data.h"

namespace dg {

class Random;

// Every upgrade card plus the heal card offered when nothing else can be.
class UpgradeKit {
public:
    UpgradeData healData;
    std::vector<UpgradeData> upgradeData;

    // Up to three distinct entries in random order, the restricted ones left out (each
    // restricted entry removes one occurrence); the heal card alone when nothing is left.
    std::vector<const UpgradeData*> GetRandomSet(const std::vector<const UpgradeData*>& restricted,
                                                 Random& random) const;
    // The first card of that kind (the heal card is not searched); null when none.
    const UpgradeData* GetUpgradeByType(std::string_view type) const;
    const UpgradeData* GetRandomUpgrade(Random& random) const;
};

// {"heal": {card}, "cards": [{card}...]}, a card being {"name", "description", "picture",
// "onlyUpgrade" (false), "template" (a template name, resolved by findTemplate)}.
UpgradeKit ReadUpgradeKit(const AssetReader& root, const TemplateLookup& findTemplate);

}  // namespace dg
