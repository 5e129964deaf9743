#include "interface/popup_text.h"

#include "interface/text_pool.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void PopupText::Show(const std::string& message, Vector3 position) {
    transform().SetPosition(position);
    if (text) text->text = message;
    StartRoutine(Active());
}

Routine PopupText::Active() {
    co_await Wait(LIFETIME);
    if (TextPool* pool = scene().Service<TextPool>()) {
        pool->Push(this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace dg
