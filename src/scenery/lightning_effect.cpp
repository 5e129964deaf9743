#include "scenery/lightning_effect.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "services/player_settings.h"

namespace dg {

// Its own stream, split off once: a flicker every few frames must not shift the draws of the
// run's mobs and loot.
void LightningEffect::Awake() {
    random_ = engine().random().Split();
}

void LightningEffect::Start() {
    flashes_ = PlayerSettings::Load(engine().store()).flashes;
    if (!flashes_) SetAlpha(dimAlpha);
}

void LightningEffect::Update() {
    t -= time().deltaTime;
    if (t > 0.0f) return;
    // Asked again at every flicker: the choice may change on the settings screen mid-run.
    flashes_ = PlayerSettings::Load(engine().store()).flashes;
    if (!flashes_) {
        SetAlpha(dimAlpha);
        t = 0.3f;
        return;
    }
    const int k = random_.Range(-3, 4);
    transform().Rotate(Vector3{0.0f, 0.0f, 90.0f * static_cast<float>(k)});
    SetAlpha(random_.Range(minAlpha, maxAlpha));
    t = random_.Value() * 0.3f;
}

void LightningEffect::SetAlpha(float alpha) {
    for (const Ref<MeshRenderer>& piece : pieces) {
        if (piece) piece->color.a = alpha;
    }
}

}  // namespace dg
