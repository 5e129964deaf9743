/*
 * Keeps one pool reachable through a static reference, so callers can request a popup without
 * holding the pool; the request returns false when there is no pool or Pop gives nothing.
 */
#include "stage/text_pool.h"

namespace dg {

Ref<TextPool> TextPool::instance;

void TextPool::Awake() {
    instance = this;
}

void TextPool::Start() {
    if (prefab) Create(count, *prefab);
}

void TextPool::OnDestroy() {
    // Another pool may have taken over the reference since, and it must stay registered.
    if (instance.get() == this) instance.reset();
}

bool TextPool::ShowPopup(const std::string& text, Vector3 position) {
    TextPool* pool = instance.get();
    if (!pool) return false;
    PopupText* popup = pool->Pop();
    if (!popup) return false;
    popup->Show(text, position);
    return true;
}

}  // namespace dg
