/*
 * Fills the panel from ready-made strings and from per-kind totals. SetKinds drops idle kinds,
 * ranks the rest by damage and lays them over the fixed rows, taking each name from RowTitle,
 * which falls back on KindTitle. Unassigned labels and rows are skipped.
 */
#include "interface/lose_statistics_panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/core.h>

namespace dg {

namespace {

// 950 -> "950", 12345 -> "12.3k", 4500000 -> "4.5M": the bar carries the comparison.
std::string Amount(float value) {
    // Negative totals print as 0, and 10000 itself is already shortened, to "10.0k".
    const double v = std::max(0.0, static_cast<double>(value));
    if (v < 10000.0) return std::to_string(std::lround(v));
    if (v < 1e6) return fmt::format("{:.1f}k", v / 1e3);
    return fmt::format("{:.1f}M", v / 1e6);
}

}  // namespace

void LoseStatisticsPanel::SetData(const std::string& time, const std::string& coins,
                                  const std::string& kills) {
    if (timeText) timeText->text = time;
    if (coinsText) coinsText->text = coins;
    if (killsText) killsText->text = kills;
}

void LoseStatisticsPanel::SetBest(const std::string& best, const std::string& dailyBest) {
    if (bestText) bestText->text = best;
    if (dailyBestText) dailyBestText->text = dailyBest;
    if (dailyBestRow) dailyBestRow->SetActive(!dailyBest.empty());
}

void LoseStatisticsPanel::SetKinds(std::vector<KindStatistics> kinds) {
    // The list is this method's own copy, so filtering and sorting leave the caller's untouched.
    std::erase_if(kinds, [](const KindStatistics& k) { return k.damage <= 0.0f && k.kills == 0; });
    // Ties by name, so the order never depends on which kind hit first.
    std::sort(kinds.begin(), kinds.end(), [](const KindStatistics& a, const KindStatistics& b) {
        return a.damage != b.damage ? a.damage > b.damage : a.kind < b.kind;
    });
    // Valid only after the sort, which puts the largest damage in front. Damages of 200 and 50
    // fill their bars to 1 and 0.25; when every kind has kills alone, the zero here must not be
    // divided by.
    const float most = kinds.empty() ? 0.0f : kinds.front().damage;
    for (size_t i = 0; i < kindRows.size(); ++i) {
        const KindRow& row = kindRows[i];
        const bool shown = i < kinds.size();
        if (row.row) row.row->SetActive(shown);
        if (!shown) continue;
        const KindStatistics& k = kinds[i];
        if (row.name) row.name->text = RowTitle(k.kind);
        // A sliver at least, so a kind that only finished mobs still shows a bar.
        if (row.bar) row.bar->fillAmount = most > 0.0f ? std::max(0.02f, k.damage / most) : 0.02f;
        if (row.damage) row.damage->text = Amount(k.damage);
        if (row.kills) row.kills->text = std::to_string(k.kills);
    }
    if (noKindsText) noKindsText->gameObject().SetActive(kinds.empty());
}

std::string LoseStatisticsPanel::RowTitle(std::string_view kind) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = kindTitles.find(kind);
    if (found == kindTitles.end()) return KindTitle(kind);
    std::string title = found->second;
    for (char& c : title)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

std::string LoseStatisticsPanel::KindTitle(std::string_view kind) {
    std::string title;
    for (size_t i = 0; i < kind.size(); ++i) {
        const auto c = static_cast<unsigned char>(kind[i]);
        // Looks back at the original text, since the title so far is already in capitals. Only a
        // lower-to-upper change gets a space, so a run of capitals stays together.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(kind[i - 1])))
            title += ' ';
        title += static_cast<char>(std::toupper(c));
    }
    return title;
}

}  // namespace dg
