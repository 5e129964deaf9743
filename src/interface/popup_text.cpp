#include "interface/popup_text.h"

#include "interface/text_pool.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void PopupText::Show(const std::string& message, Vector3 position) {
    // A plain message never merges with a damage number shown before on this popup.
    target_ = nullptr;
    openUntil_ = -1.0;
    transform().SetPosition(position);
    if (text) text->text = message;
    StopAllRoutines();
    StartRoutine(Active());
}

void PopupText::ShowDamage(const GameObject& target, float amount, Vector3 position) {
    Show(std::to_string(Mathf::TruncToInt(amount)), position);
    target_ = &target;
    damage_ = amount;
    openUntil_ = scene().time().timeSinceLevelLoad + MERGE_WINDOW;
}

bool PopupText::MergeDamage(const GameObject& target, float amount, Vector3 position) {
    if (!IsOpen() || target_.get() != &target) return false;
    const double openUntil = openUntil_;
    // Shown afresh, so the sum stays up a full lifetime after the last hit it holds.
    ShowDamage(target, damage_ + amount, position);
    openUntil_ = openUntil;
    return true;
}

void PopupText::CloseDamage(const GameObject& target) {
    if (target_.get() == &target) target_ = nullptr;
}

bool PopupText::IsOpen() const {
    return gameObject().ActiveSelf() && target_ && scene().time().timeSinceLevelLoad <= openUntil_;
}

Routine PopupText::Active() {
    co_await Wait(LIFETIME);
    target_ = nullptr;
    if (TextPool* pool = scene().Service<TextPool>()) {
        pool->Push(this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace dg
