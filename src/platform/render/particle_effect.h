#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace dg {

enum class ParticleKind : uint8_t { Explosion, Puff, Flame, Sparkle, Smoke, Flash };

// A short visual effect the program draws as expanding, fading shapes at the object. It plays
// when its object becomes active (playOnAwake) and, unless it loops, it deactivates its own
// object when it finishes, so a pool that hands out effects gets the object back through
// OnDisable.
class ParticleEffect : public Component {
    DG_COMPONENT(ParticleEffect)
    DG_LISTED(ParticleEffect)
public:
    ParticleKind kind = ParticleKind::Puff;
    Color color = Color::White();
    float size = 1.0f;      // world units across at full growth, times the object's scale
    float duration = 1.0f;  // seconds of frame time
    bool loop = false;
    bool playOnAwake = true;
    bool deactivateWhenDone = true;

    // Starts (again) from the beginning.
    void Play();
    // Ends at once; the object stays as it is.
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Elapsed() const { return elapsed_; }
    // 0 at the start, 1 at the end (for a loop, the position in the current cycle).
    float Progress() const;

    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace dg
