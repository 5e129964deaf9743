#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class CurrencySystem;
class GameObject;
class RectTransform;
class Scene;
class StatUpgradePanelUI;
class StatsUpgradeManager;
class Text;

enum class ShopStat : uint8_t { Damage, Health, Income };

// One stat on sale between runs, as authored in stat_upgrades.json.
struct StatShopRow {
    ShopStat stat = ShopStat::Damage;
    std::string name;     // what the row is called on screen
    std::string picture;  // icon id of the row
    int32_t cost = 0;     // the first purchase; later ones cost costMultiplier × the new level
    float costMultiplier = 0.0f;
    float deltaStatMultiplier = 0.0f;  // added to the multiplier per purchase
    int32_t maxLevel = 0;
    int32_t requiredPlayerLevel = 0;
};

// The rows in file order. A stat named twice, a negative price, step or level is an error:
// two rows of one stat would share its stored level and price.
Result<std::vector<StatShopRow>> LoadStatShopRows(const std::filesystem::path& file);

// A shop screen opened from the menu (the stat upgrades, the start modules, the skins).
// Opening swaps the menu (and the HUD, whose coin label the shop repeats) for the shop, turns
// the camera to its shop view and holds the craft still; Back (also Esc or the gamepad's B)
// undoes all of it. While open it keeps the balance label current and the price tags tidy.
class StatShop : public Component {
    DG_COMPONENT(StatShop)
public:
    // A row's price and the coin beside it; the price moves aside by `shift` to make room for
    // the coin and centres alone once the row is at its top level ("MAX"), when the coin and
    // the next multiplier (there is none to buy) are hidden.
    struct PriceTag {
        Ref<Text> cost;
        Ref<GameObject> coin;
        Ref<RectTransform> label;
        float shift = 0.0f;
        Ref<GameObject> next;
    };

    Ref<GameObject> shopPanel;  // the screen; this component sits on it
    Ref<GameObject> menuPanel;
    Ref<GameObject> hudPanel;
    Ref<Text> balanceText;
    Ref<CurrencySystem> currencySystem;
    std::vector<PriceTag> priceTags;

    void Update() override { Refresh(); }

    void Open();
    void Back();
    bool IsOpen() const;

private:
    void Refresh();
};

// The shop's logic for `rows` (one panel each, in row order), selling the multipliers on the
// player's craft `craft`, paid from `currency`. Panels get their row's name here.
StatsUpgradeManager& AddStatsUpgradeManager(Scene& scene, const std::vector<StatShopRow>& rows,
                                            const std::vector<StatUpgradePanelUI*>& panels,
                                            GameObject& craft, CurrencySystem& currency);

}  // namespace dg
