#include "services/game_config.h"

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

bool GameConfig::pause = false;
bool GameConfig::hasVibration = false;
Ref<GameConfig> GameConfig::current;

void GameConfig::SetVibration(bool vibration) {
    hasVibration = vibration;
    if (current) current->engine().store().SetInt(VIBRATION_KEY, vibration ? 1 : 0);
}

void GameConfig::Awake() {
    current = this;
}

void GameConfig::Start() {
    hasVibration = engine().store().GetInt(VIBRATION_KEY, 1) == 1;
}

void GameConfig::OnDestroy() {
    if (current.get() == this) current.reset();
}

}  // namespace dg
