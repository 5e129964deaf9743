#include "interface/text_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void TextPool::Awake() {
    scene().services().Replace(*this);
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

}  // namespace dg
