/*
 * Counts unpaused frame time down and, when it runs out, places one randomly picked prefab on a
 * circle around the player and draws a new delay. The countdown moves only while generating_ is
 * set, which StartGenerating and SetPause(false) both do; only StartGenerating also draws a fresh
 * delay.
 */
#include "progression/bonus_generator.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/game_config.h"

namespace dg {

void BonusGenerator::Awake() {
    scene().services().Offer<BonusPause>(*this, *this);
}

void BonusGenerator::OnDestroy() {
    scene().services().Remove<BonusPause>(*this);
}

void BonusGenerator::StartGenerating() {
    ResetTimer();
    generating_ = true;
}

void BonusGenerator::ResetTimer() {
    // With the defaults of 20 and 10 the delay falls between 20 and 30 seconds.
    timer_ = creationTimer + engine().random().Range(0.0f, deltaTimer);
}

void BonusGenerator::Update() {
    if (!generating_ || GameConfig::Pause(engine())) return;
    timer_ -= time().deltaTime;
    if (timer_ > 0.0f || bonuses.empty()) return;

    Random& random = engine().random();
    // The integer Range leaves out its upper bound, so the index stays below size().
    const Prefab* bonus =
        bonuses[static_cast<size_t>(random.Range(0, static_cast<int32_t>(bonuses.size())))];
    Transform* player = playerTransform.get();
    if (!bonus || !player) return;  // the timer stays expired: tried again next frame

    // Whole degrees around the player: 0 puts the bonus to the right, 90 straight ahead, both
    // creationRange away.
    const float a = static_cast<float>(random.Range(0, 360)) * Mathf::DEG2_RAD;
    const Vector3 at = player->Position() + Vector3::Right() * Mathf::Cos(a) * creationRange +
                       Vector3::Forward() * Mathf::Sin(a) * creationRange;
    const float turn = static_cast<float>(random.Range(-120, -60));
    scene().Instantiate(*bonus, at, Quaternion::Euler(0.0f, turn, 0.0f));
    ResetTimer();
}

}  // namespace dg
