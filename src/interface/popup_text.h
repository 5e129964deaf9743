#pragma once

#include <string>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace dg {

class GameObject;

// A text label in the world shown for 1 s, then returned to the text pool. Any movement or
// fading is authored on the template.
class PopupText : public Component {
    DG_COMPONENT(PopupText)
public:
    Ref<dg::Text> text;

    static constexpr float LIFETIME = 1.0f;
    // Hits on one target this soon after its number first showed add into that number, so a
    // stream of hits reads as one figure instead of a pile of overlapping ones.
    static constexpr double MERGE_WINDOW = 0.3;

    void Show(const std::string& message, Vector3 position);
    // A damage number for `target`, open to merging for MERGE_WINDOW.
    void ShowDamage(const GameObject& target, float amount, Vector3 position);
    // Adds `amount` when this popup is an open damage number of `target`; false otherwise.
    bool MergeDamage(const GameObject& target, float amount, Vector3 position);
    // Stops taking hits when this is a damage number of `target`; the number stays up.
    void CloseDamage(const GameObject& target);
    // A damage number still taking hits.
    bool IsOpen() const;

private:
    Routine Active();

    Ref<const GameObject> target_;
    float damage_ = 0.0f;
    double openUntil_ = -1.0;
};

}  // namespace dg
