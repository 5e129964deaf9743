/*
 * Keeps running totals of damage and kills per kind, offered to the scene from Awake until
 * OnDestroy withdraws them.
 */
#include "enemies/combat_ledger.h"

#include "platform/scene/scene.h"

namespace dg {

void CombatLedger::Awake() {
    scene().services().Offer(*this);
}

void CombatLedger::OnDestroy() {
    scene().services().Remove(*this);
}

void CombatLedger::Hit(std::string_view kind, float damage, bool killed) {
    if (kind.empty()) return;
    // Linear search; an unseen kind is appended below with this hit already counted.
    for (Tally& tally : tallies_) {
        if (tally.kind == kind) {
            tally.damage += damage;
            if (killed) ++tally.kills;
            return;
        }
    }
    tallies_.push_back({std::string(kind), damage, killed ? 1 : 0});
}

}  // namespace dg
