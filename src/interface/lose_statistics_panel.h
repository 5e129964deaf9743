#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace dg {

// What one kind of module did in the run, for the chart.
struct KindStatistics {
    std::string kind;  // as the upgrade cards name it: "ForwardTurret"
    float damage = 0.0f;
    int kills = 0;
};

// The statistics of the run just lost: time survived, coins earned in the run, mobs killed,
// the best time (and the day's best on the daily run), and a bar chart of the damage each
// kind of module dealt, with its kills.
class LoseStatisticsPanel : public Component {
    DG_COMPONENT(LoseStatisticsPanel)
public:
    // One bar of the chart; rows beyond the kinds to show are hidden.
    struct KindRow {
        Ref<GameObject> row;
        Ref<Text> name;
        Ref<Image> bar;  // its fill is the kind's share of the largest damage
        Ref<Text> damage;
        Ref<Text> kills;
    };

    Ref<Text> timeText;
    Ref<Text> coinsText;
    Ref<Text> killsText;
    Ref<Text> bestText;
    Ref<GameObject> dailyBestRow;
    Ref<Text> dailyBestText;
    Ref<Text> noKindsText;  // shown when no module hurt anything
    std::vector<KindRow> kindRows;
    // The names the cards give the kinds ("Stormtrooper" -> "Riflemen"), so the chart says what
    // the player picked; a kind without one (the bomb) is named from its identifier.
    std::map<std::string, std::string, std::less<>> kindTitles;

    void SetData(const std::string& time, const std::string& coins, const std::string& kills);
    // `dailyBest` empty: not the daily run, and its row is hidden.
    void SetBest(const std::string& best, const std::string& dailyBest);
    // Most damage first; as many as there are rows.
    void SetKinds(std::vector<KindStatistics> kinds);

    // "ForwardTurret" -> "FORWARD TURRET".
    static std::string KindTitle(std::string_view kind);
    // The row's name: the card's title in capitals, else KindTitle.
    std::string RowTitle(std::string_view kind) const;
};

}  // namespace dg
