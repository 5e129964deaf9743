#pragma once

#include <string>

#include "platform/scene/component.h"

namespace dg {

// The boot scene's one job: once it runs, load the scene named `sceneToLoad`.
class BootManager : public Component {
    DG_COMPONENT(BootManager)
public:
    std::string sceneToLoad;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace dg
