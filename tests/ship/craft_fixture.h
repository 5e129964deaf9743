#pragma once

// Headless scenes for craft tests: an engine with a recording vibrator, the scene-wide
// services a craft needs, and small module kinds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/vibration.h"
#include "services/game_config.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/base_addon.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "ship/module_builder.h"
#include "ship/module_data.h"

namespace dg::test {

// A plain module: builds its sides when created, like every concrete module does.
class CargoModule : public BaseModule {
    DG_COMPONENT(CargoModule)
public:
    void Awake() override { Initialize(); }
    void UpdateModule(float delta) override { steps.push_back(delta); }
    std::vector<float> steps;
};

class CargoAddon : public BaseAddon {
    DG_COMPONENT(CargoAddon)
};

struct CraftWorld {
    static constexpr float FRAME = 1.0f / 60.0f;

    CraftWorld() {
        auto vib = std::make_unique<RecordingVibration>();
        vibration = vib.get();
        engine.SetVibration(std::move(vib));
        engine.RegisterScene("Craft", nullptr);
        engine.LoadScene("Craft");
        GameObject& services = scene().CreateObject("Services");
        services.AddComponent<GameConfig>();
        services.AddComponent<MovementSystem>();
        services.AddComponent<TrashCollector>();
        GameConfig::SetPause(engine, false);
        Frame();  // services start
    }

    Scene& scene() { return *engine.ActiveScene(); }
    void Frame(float dt = FRAME) { engine.Tick(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // A craft core at `position`, started (scene start runs on the next frame).
    MainModule& Craft(Vector3 position = {}, std::string name = "Craft") {
        MainModule& m = ModuleBuilder::BuildCraft(scene(), std::move(name), position);
        scene().FlushStarts();
        return m;
    }
    CargoModule& Module(Vector3 position, Transform* parent = nullptr, std::string name = "Cargo") {
        return ModuleBuilder::Build<CargoModule>(scene(), std::move(name), position, parent);
    }
    // A module whose sides are given exactly (through its ModuleData), placed at a cell.
    CargoModule& Cell(int x, int y, int z, std::vector<Vector3> sides,
                      Transform* parent = nullptr) {
        scene().BeginBuild();
        CargoModule& m = Module(Vector3(float(x), float(y), float(z)), parent);
        ModuleData& data = m.gameObject().AddComponent<ModuleData>();
        data.x = x;
        data.y = y;
        data.z = z;
        data.sides = std::move(sides);
        // Component order decides Awake order: ModuleData must exist before Initialize reads
        // it, which holds because lifecycle calls wait for EndBuild.
        scene().EndBuild();
        return m;
    }

    Engine engine;
    RecordingVibration* vibration = nullptr;
};

inline std::vector<Vector3> DefaultSides() {
    return {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 1, 0}};
}

}  // namespace dg::test
