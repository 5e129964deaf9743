/*
 * Copies three ready-made strings into their labels; a label that is not set is passed over.
 */
#include "stage/lose_statistics_panel.h"

namespace dg {

void LoseStatisticsPanel::SetData(const std::string& time, const std::string& coins,
                                  const std::string& kills) {
    if (_timeText) _timeText->text = time;
    if (_coinsText) _coinsText->text = coins;
    if (_killsText) _killsText->text = kills;
}

}  // namespace dg
