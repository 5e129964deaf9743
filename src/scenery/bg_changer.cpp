#include "scenery/bg_changer.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"

namespace dg {

void BGChanger::Start() {
    ChangeBG(PackFor(engine().store().GetInt(CURRENT_LEVEL_KEY, 0)));
}

int32_t BGChanger::PackFor(int32_t level) {
    const auto count = static_cast<int32_t>(pack.size());
    if (count == 0) return 0;
    // Beyond the authored levels, or beyond the packs there are (fewer than five would index
    // past the end), any pack will do.
    if (level >= AUTHORED_LEVELS || level >= count) return engine().random().Range(0, count);
    return std::max(level, 0);  // a hand-edited negative level shows the first
}

void BGChanger::ChangeBG(int32_t level) {
    if (level < 0 || level >= static_cast<int32_t>(pack.size())) return;
    if (current_ >= 0 && current_ != level) {
        if (GameObject* shown = pack[static_cast<size_t>(current_)].bgobj.get())
            shown->SetActive(false);
    }
    current_ = level;
    const BGPack& chosen = pack[static_cast<size_t>(level)];
    if (Camera* camera = Camera::Main(scene())) {
        camera->backgroundColor = chosen.bgcolor;
        camera->fogColor = chosen.bgcolor;
    }
    if (GameObject* set = chosen.bgobj.get()) set->SetActive(true);
}

}  // namespace dg
