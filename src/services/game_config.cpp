#include "services/game_config.h"

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

bool GameConfig::_pause = false;
bool GameConfig::_hasVibration = false;
Ref<GameConfig> GameConfig::current_;

void GameConfig::SetVibration(bool vibration) {
    _hasVibration = vibration;
    if (current_) current_->engine().store().SetInt(VIBRATION_KEY, vibration ? 1 : 0);
}

void GameConfig::Awake() {
    current_ = this;
}

void GameConfig::Start() {
    _hasVibration = engine().store().GetInt(VIBRATION_KEY, 1) == 1;
}

void GameConfig::OnDestroy() {
    if (current_.get() == this) current_.reset();
}

}  // namespace dg
