#include "ship/module_border_system.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/base_module.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"

namespace dg {

namespace {

// Every ModuleBorder under `root`; inactive pieces only when asked for.
std::vector<ModuleBorder*> BordersUnder(GameObject& root, bool includeInactive) {
    std::vector<ModuleBorder*> found;
    for (ModuleBorder* b : root.GetComponentsInChildren<ModuleBorder>(includeInactive))
        found.push_back(b);
    return found;
}

}  // namespace

void ModuleBorderSystem::Awake() {
    for (ModuleBorder* border : BordersUnder(gameObject(), false))
        moduleBorders.emplace_back(border);
    MainModule* main = GetComponent<MainModule>();
    if (!main) return;
    ListenToCraft<ModuleBorderSystem>(*main, *this, &ModuleBorderSystem::AddGrid,
                                      &ModuleBorderSystem::RemoveGrid);
    // A module is listed when it starts gliding in; its neighbours are only right once it
    // has arrived, so the outline is looked at again then.
    main->OnConnectAnimEnd.Add([self = Ref<ModuleBorderSystem>(this)](BaseModule*) {
        if (self) self->CheckGrids();
    });
}

bool ModuleBorderSystem::Listed(const ModuleBorder* border) const {
    return std::any_of(moduleBorders.begin(), moduleBorders.end(),
                       [border](const Ref<ModuleBorder>& b) { return b.get() == border; });
}

void ModuleBorderSystem::AddGrid(BaseModule* module, Side /*side*/) {
    if (module) {
        // Hidden pieces too: a module that came off keeps the pieces its old neighbours hid,
        // and taken aboard again they must be looked at like the others.
        for (ModuleBorder* border : BordersUnder(module->gameObject(), true)) {
            if (!Listed(border)) moduleBorders.emplace_back(border);
        }
    }
    CheckGrids();
}

void ModuleBorderSystem::RemoveGrid(BaseModule* module) {
    if (module) {
        const std::vector<ModuleBorder*> leaving = BordersUnder(module->gameObject(), true);
        std::erase_if(moduleBorders, [&](const Ref<ModuleBorder>& b) {
            return !b || std::find(leaving.begin(), leaving.end(), b.get()) != leaving.end();
        });
    }
    CheckGrids();
}

void ModuleBorderSystem::CheckGrids() {
    scene().delays().After(CHECK_DELAY_MS, [self = Ref<ModuleBorderSystem>(this)] {
        if (self) self->ApplyCheck();
    });
}

void ModuleBorderSystem::ApplyCheck() {
    PhysicsWorld& physics = scene().physics();
    for (const Ref<ModuleBorder>& ref : moduleBorders) {
        ModuleBorder* border = ref.get();
        if (!border) continue;
        std::vector<Collider*> hits =
            physics.OverlapSphere(border->transform().Position(), PROBE_RADIUS, mask);
        const bool neighbour = std::any_of(hits.begin(), hits.end(), [](Collider* c) {
            return c && c->gameObject().GetComponent<BaseModule>() != nullptr;
        });
        physics.ReturnList(std::move(hits));
        border->gameObject().SetActive(!neighbour);
    }
}

}  // namespace dg
