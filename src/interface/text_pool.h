#pragma once

#include <string>
#include <vector>

#include "interface/popup_text.h"
#include "platform/scene/prefab_pool.h"

namespace dg {

// The scene's pool of popup texts: a fixed number exist, and a request made while all are in
// use is dropped. The last pool created is the instance.
class TextPool : public PrefabPool<PopupText> {
    DG_COMPONENT(TextPool)
public:
    void Awake() override;
    void OnDestroy() override;

    // Takes a popup and shows `text` at `position`; false (and nothing shown) when the pool
    // of the scene is missing or empty.
    static bool ShowPopup(Scene& scene, const std::string& text, Vector3 position);
    // A damage number on `target` (the amount truncated), unless the player turned them off.
    // A hit soon after another on the same target adds into that one's number (see
    // PopupText::MERGE_WINDOW); true when a number shows or grew.
    static bool ShowDamage(Scene& scene, const GameObject& target, float amount, Vector3 position);
    // Later hits on `target` start a number of their own (a pooled mob gone, say).
    static void CloseDamage(Scene& scene, const GameObject& target);

    // The "damage numbers" setting: read from the store when the pool starts, set again by
    // the settings screen.
    bool damageNumbers = true;

    void Start() override;

private:
    // Damage numbers shown lately; those still open take further hits on their target.
    std::vector<Ref<PopupText>> damage_;
};

}  // namespace dg
