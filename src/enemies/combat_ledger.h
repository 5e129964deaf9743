#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace dg {

// What each kind of module did to the mobs in this run: damage dealt (what the hits took off,
// never more than a mob had left) and kills (the hit that took the last of it). The weapons
// name their kind when they hit (MobHandler::DecreaseHealth); the end of a run reads it. A
// scene service: found with scene().Service<CombatLedger>().
class CombatLedger : public Component {
    DG_COMPONENT(CombatLedger)
public:
    struct Tally {
        std::string kind;  // the module kind, as the upgrade cards name it
        float damage = 0.0f;
        int kills = 0;
    };

    void Awake() override;
    void OnDestroy() override;

    // An empty kind (a hit nobody claims) is not kept.
    void Hit(std::string_view kind, float damage, bool killed);
    // In the order the kinds first hit.
    const std::vector<Tally>& Tallies() const { return tallies_; }

private:
    std::vector<Tally> tallies_;
};

}  // namespace dg
