#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "scenery/bg_pack.h"

namespace dg {

// Picks the background for the player's level when the scene starts: the sky and fog colour
// of the main camera and the pack's set. Levels past the authored ones (above 4) get a random
// pack; a later ChangeBG (a new level reached during the run) hides the set shown before.
class BGChanger : public Component {
    DG_COMPONENT(BGChanger)
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
    static constexpr int32_t AUTHORED_LEVELS = 5;  // levels 0 to 4 have their own pack

    std::vector<BGPack> pack;

    void Start() override;
    void ChangeBG(int32_t level);
    // The pack a stored level shows: its own for 0 to 4, a random one above.
    int32_t PackFor(int32_t level);
    int32_t Current() const { return current_; }

private:
    int32_t current_ = -1;
};

}  // namespace dg
