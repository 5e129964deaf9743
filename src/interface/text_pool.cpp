/*
 * Hands out pooled popups through static calls that look up the scene's pool. A damage hit is
 * first offered to the numbers in damage_, and a new popup is popped only when none of them takes
 * it.
 */
#include "interface/text_pool.h"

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

bool TextPool::ShowDamage(Scene& scene, const GameObject& target, float amount, Vector3 position) {
    TextPool* pool = scene.Service<TextPool>();
    if (!pool || !pool->damageNumbers) return false;
    for (const Ref<PopupText>& open : pool->damage_) {
        if (PopupText* popup = open.get(); popup && popup->MergeDamage(target, amount, position))
            return true;
    }
    PopupText* popup = pool->Pop();
    if (!popup) return false;
    popup->ShowDamage(target, amount, position);
    // A reused popup may still be listed from its earlier number, so it is removed before being
    // added again; otherwise it would appear twice. Expired entries go at the same time, which
    // keeps the list short.
    std::erase_if(pool->damage_, [popup](const Ref<PopupText>& r) {
        return !r || r.get() == popup || !r->IsOpen();
    });
    pool->damage_.emplace_back(popup);
    return true;
}

// Closed popups stay in damage_ until the next new damage number clears them out.
void TextPool::CloseDamage(Scene& scene, const GameObject& target) {
    TextPool* pool = scene.Service<TextPool>();
    if (!pool) return;
    for (const Ref<PopupText>& open : pool->damage_) {
        if (PopupText* popup = open.get()) popup->CloseDamage(target);
    }
}

}  // namespace dg
