/*
 * Keeps a craft registered with the scene's pointer system while it is enabled and its ship
 * intact, and sends its module count there. Awake subscribes to the main module's events, Start
 * registers first, later enables repeat that, and OnDestroy unsubscribes.
 */
#include "interface/pointer.h"

#include "interface/pointer_system.h"
#include "platform/scene/scene.h"
#include "ship/main_module.h"

namespace dg {

void Pointer::Awake() {
    // Starts at one before any connection; two connections and one disconnection make it 2.
    modulesCount = 1;
    MainModule* main = GetComponent<MainModule>();
    if (!main) return;
    main_ = Ref<MainModule>(main);
    const Ref<Pointer> self(this);
    destroyed_ = main->OnShipDestroyed.Add([self] {
        if (!self) return;
        // Show checks this flag, so enabling the object again after the ship is lost does not
        // register it.
        self->shipDestroyed_ = true;
        self->Hide();
    });
    connected_ = main->OnModuleConnected.Add([self](BaseModule*, Side) {
        if (self) self->Count(+1);
    });
    disconnected_ = main->OnModuleDisconnected.Add([self](BaseModule*) {
        if (self) self->Count(-1);
    });
}

void Pointer::Start() {
    started_ = true;
    Show();
}

// The first enable comes before Start, when the scene's pointer system may not be awake yet.
void Pointer::OnEnable() {
    if (started_) Show();
}

void Pointer::OnDisable() {
    Hide();
}

void Pointer::OnDestroy() {
    Hide();
    if (MainModule* main = main_.get()) {
        main->OnShipDestroyed.Remove(destroyed_);
        main->OnModuleConnected.Remove(connected_);
        main->OnModuleDisconnected.Remove(disconnected_);
    }
}

void Pointer::Show() {
    if (shipDestroyed_) return;
    if (PointerSystem* system = scene().Service<PointerSystem>()) {
        system->Add(*this);
        system->UpdateInfo(*this, modulesCount);
    }
}

void Pointer::Hide() {
    if (PointerSystem* system = scene().Service<PointerSystem>()) system->Remove(*this);
}

void Pointer::Count(int32_t delta) {
    // Counted even when no system is found, so a later Show still sends the right number.
    modulesCount += delta;
    if (PointerSystem* system = scene().Service<PointerSystem>())
        system->UpdateInfo(*this, modulesCount);
}

}  // namespace dg
