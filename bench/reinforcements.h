#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class WaveManager;

namespace bench {

// Keeps the crowd of the frame benchmark at its size while the guns kill it: every frame it
// asks the wave manager to spawn, from each wave, as many mobs as that wave's kind has lost
// (its pool's bodies out of the pool fall short of the wave's count). So the dead go through
// the game's own death and pool return, and their replacements through the wave's spawn path
// (pattern points around the craft, free handlers, bodies popped from the pools), as at the
// end of a wave.
class Reinforcements : public Component {
    DG_COMPONENT(Reinforcements)
public:
    Ref<WaveManager> waves;

    void Start() override;
    void Update() override;

    // Mobs spawned in place of the dead since the world was made.
    int64_t Spawned() const { return spawned_; }

private:
    struct Kind {
        int wave;  // its index in the chapter
        int pool;  // bodies its pool was made with
    };
    std::vector<Kind> kinds_;
    int64_t spawned_ = 0;
};

}  // namespace bench
}  // namespace dg
