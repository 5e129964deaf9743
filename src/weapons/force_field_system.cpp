/*
 * Keeps a list of emitters in step with the craft's outline and pulses damage from them. A connect
 * or disconnect leads to CreateForces, which queues RebuildEmitters; Update walks the resulting
 * list whenever its countdown runs out. Without a field module nothing is queued, rebuilt or
 * pulsed.
 */
#include "weapons/force_field_system.h"

#include <algorithm>
#include <span>

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/module_utils.h"
#include "weapons/weapon_kinds.h"

namespace dg {

void ForceFieldSystem::Awake() {
    mainModule_ = GetComponent<MainModule>();
    if (MainModule* main = mainModule_.get()) {
        ListenToCraft<ForceFieldSystem>(*main, *this, &ForceFieldSystem::ModuleConnected,
                                        &ForceFieldSystem::ModuleDisconnected);
    }
}

void ForceFieldSystem::Start() {
    hits_.assign(SEARCH_CAPACITY, PhysicsHit{});
}

void ForceFieldSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (auto* field = dynamic_cast<ForceFieldModule*>(module)) forceFieldModule_ = field;
    CreateForces();
}

// Losing the field module clears the emitters at once, and the emptied reference makes
// CreateForces return without queuing. Losing another module just queues a rebuild, as the edge
// may have moved.
void ForceFieldSystem::ModuleDisconnected(BaseModule* module) {
    if (dynamic_cast<ForceFieldModule*>(module)) {
        forceFieldModule_.reset();
        ClearEmitters();
    }
    CreateForces();
}

void ForceFieldSystem::ClearEmitters() {
    for (ForceFieldUnitData& emitter : modules_) {
        if (GameObject* particles = emitter.particles.get()) scene().Destroy(particles);
    }
    modules_.clear();
}

void ForceFieldSystem::CreateForces() {
    if (!forceFieldModule_) return;
    // Each call queues its own rebuild, so a burst of changes runs several; the later ones keep
    // emitters already in place. The Ref lets the callback skip a system destroyed during the
    // wait.
    scene().delays().After(REBUILD_DELAY_MS, [self = Ref<ForceFieldSystem>(this)] {
        if (self) self->RebuildEmitters();
    });
}

void ForceFieldSystem::RebuildEmitters() {
    ForceFieldModule* field = forceFieldModule_.get();
    MainModule* main = mainModule_.get();
    if (!field || !main) return;
    std::vector<BaseModule*> edge = ModuleUtils::GetEdgeModules(main->Modules());
    std::erase_if(modules_, [&](ForceFieldUnitData& emitter) {
        BaseModule* module = emitter.module.get();
        if (module && std::find(edge.begin(), edge.end(), module) != edge.end()) return false;
        if (GameObject* particles = emitter.particles.get()) scene().Destroy(particles);
        return true;
    });
    // Leaves in edge only modules lacking an emitter, so none gets two. With edge A, B, C and
    // emitters on A and D, the pass above drops D, this one removes A, and B and C get new
    // emitters.
    std::erase_if(edge, [&](BaseModule* module) {
        return !module ||
               std::any_of(modules_.begin(), modules_.end(), [module](const ForceFieldUnitData& e) {
                   return e.module.get() == module;
               });
    });
    for (BaseModule* module : edge) {
        GameObject* copy = nullptr;
        if (forceParticles) copy = &scene().Instantiate(*forceParticles, &module->transform());
        if (copy) copy->transform().SetLocalPosition(Vector3::Zero());
        modules_.push_back({module, copy});
    }
    // Kept emitters are rescaled too, so a range changed by an upgrade shows at the next rebuild.
    // Range 3 gives scale 6, the diameter.
    for (ForceFieldUnitData& emitter : modules_) {
        if (GameObject* particles = emitter.particles.get())
            particles->transform().SetLocalScale(Vector3::One() * (2.0f * field->Range()));
    }
}

void ForceFieldSystem::Update() {
    ForceFieldModule* field = forceFieldModule_.get();
    if (GameConfig::Pause(engine()) || !field) return;
    timer_ -= time().deltaTime;
    if (timer_ > 0.0f) return;
    const float period = field->Timer();
    const float range = field->Range();
    const float damage = field->Damage();
    const float knockback = field->Knockback();
    PhysicsWorld& physics = scene().physics();
    for (const ForceFieldUnitData& emitter : modules_) {
        const BaseModule* module = emitter.module.get();
        if (!module) continue;
        const Vector3 c = module->transform().Position();
        const int n = physics.OverlapSphereHitsNonAlloc(c, range, hits_, mask);
        for (int i = 0; i < n; ++i) {
            MobHandler* mob = MobMovingSystem::HandlerOf(hits_[static_cast<size_t>(i)]);
            if (!mob) continue;
            mob->DecreaseHealth(damage, WeaponKind::FORCE_FIELD);
            // u points from the mob to the emitter, and the minus sign turns it outward: emitter
            // at x = 0, mob at x = 4, knockback 5 gives u = (-1, 0, 0) and a push of (5, 0, 0).
            const Vector3 u = (c - mob->transform().Position()).Normalized();
            mob->KnockBack(u * -knockback);
        }
    }
    // Set, not added, so overshoot is dropped: a period of 0.5 with frames of 0.2 pulses on every
    // third frame.
    timer_ = period;
}

}  // namespace dg
