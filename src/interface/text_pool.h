#pragma once

#include <string>

#include "interface/popup_text.h"
#include "platform/scene/pool.h"

namespace dg {

// The scene's pool of popup texts: a fixed number exist, and a request made while all are in
// use is dropped. The last pool created is the instance.
class TextPool : public Pool<PopupText> {
    DG_COMPONENT(TextPool)
public:
    int count = 0;
    const Prefab* prefab = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Takes a popup and shows `text` at `position`; false (and nothing shown) when the pool
    // of the scene is missing or empty.
    static bool ShowPopup(Scene& scene, const std::string& text, Vector3 position);
};

}  // namespace dg
