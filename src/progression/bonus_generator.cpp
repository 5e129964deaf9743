#include "progression/bonus_generator.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/game_config.h"

namespace dg {

void BonusGenerator::StartGenerating() {
    ResetTimer();
    _generating = true;
}

void BonusGenerator::ResetTimer() {
    _timer = _creationTimer + engine().random().Range(0.0f, _deltaTimer);
}

void BonusGenerator::Update() {
    if (!_generating || GameConfig::Pause()) return;
    _timer -= time().deltaTime;
    if (_timer > 0.0f || _bonuses.empty()) return;

    Random& random = engine().random();
    const Prefab* bonus =
        _bonuses[static_cast<size_t>(random.Range(0, static_cast<int32_t>(_bonuses.size())))];
    Transform* player = _playerTransform.get();
    if (!bonus || !player) return;  // the timer stays expired: tried again next frame

    const float a = static_cast<float>(random.Range(0, 360)) * Mathf::Deg2Rad;
    const Vector3 at = player->Position() + Vector3::right() * Mathf::Cos(a) * _creationRange +
                       Vector3::forward() * Mathf::Sin(a) * _creationRange;
    const float turn = static_cast<float>(random.Range(-120, -60));
    scene().Instantiate(*bonus, at, Quaternion::Euler(0.0f, turn, 0.0f));
    ResetTimer();
}

}  // namespace dg
