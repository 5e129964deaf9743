#include "interface/lose_statistics_panel.h"

namespace dg {

void LoseStatisticsPanel::SetData(const std::string& time, const std::string& coins,
                                  const std::string& kills) {
    if (timeText) timeText->text = time;
    if (coinsText) coinsText->text = coins;
    if (killsText) killsText->text = kills;
}

}  // namespace dg
