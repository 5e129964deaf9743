#include "interface/text_pool.h"

#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "services/player_settings.h"

namespace dg {

void TextPool::Awake() {
    scene().services().Replace(*this);
}

void TextPool::Start() {
    PrefabPool<PopupText>::Start();
    damageNumbers = PlayerSettings::Load(engine().store()).damageNumbers;
}

void TextPool::OnDestroy() {
    scene().services().Remove(*this);
}

bool TextPool::ShowPopup(Scene& scene, const std::string& text, Vector3 position) {
    TextPool* pool = scene.Service<TextPool>();
    if (!pool) return false;
    PopupText* popup = pool->Pop();
    if (!popup) return false;
    popup->Show(text, position);
    return true;
}

bool TextPool::ShowDamage(Scene& scene, float amount, Vector3 position) {
    const TextPool* pool = scene.Service<TextPool>();
    if (!pool || !pool->damageNumbers) return false;
    return ShowPopup(scene, std::to_string(Mathf::TruncToInt(amount)), position);
}

}  // namespace dg
