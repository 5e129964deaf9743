#include "ship/base_addon.h"

#include "platform/scene/transform.h"

namespace dg {

void BaseAddon::Initialize() {
    FindCollaborators();
    if (!TryLoadModuleData()) {
        sides_.push_back({0.0f, -transform().LocalScale().y, 0.0f});
        // The visuals sit one layer down while loose, so the addon floats at sea level.
        if (Transform* body = transform().Find("Body")) {
            Vector3 p = body->LocalPosition();
            p.y -= 2.0f;
            body->SetLocalPosition(p);
        }
    }
    if (stockHealth_ == 0) stockHealth_ = health;
}

}  // namespace dg
