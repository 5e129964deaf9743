#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/services/random.h"

namespace dg {

class MeshRenderer;

// A lightning bolt that flickers: every so often (up to 0.3 s) it turns about its forward
// axis by a quarter turn or more and its pieces flash at a new brightness. With the player's
// "flashes" choice off it holds still at a dim glow instead (the choice is read again at each
// flicker, within 0.3 s of a change).
class LightningEffect : public Component {
    DG_COMPONENT(LightningEffect)
public:
    float t = 0.0f;   // seconds to the next flicker
    float nt = 1.0f;  // not read
    std::vector<Ref<MeshRenderer>> pieces;
    float dimAlpha = 0.18f;  // the still glow when flashes are off
    float minAlpha = 0.25f, maxAlpha = 0.85f;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool Flashes() const { return flashes_; }

private:
    void SetAlpha(float alpha);

    Random random_;
    bool flashes_ = true;
};

}  // namespace dg
