/*
 * Keeps a craft piece's health, side vectors and physics in step with its state. SetState records
 * the new state, then runs the matching step: attaching drops the rigid body and recomputes
 * health, freeing rebuilds the sides and ensures there is a body, and destroying hands the object
 * to the trash collector. Damage enters through DecreaseHealth, which calls DestroyModule at zero
 * health; the base version just raises an event, and the state changes when SetState is called.
 */
#include "ship/base_module.h"

#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/game_config.h"
#include "services/trash_collector.h"
#include "services/vibrator_wrapper.h"
#include "ship/main_module.h"
#include "ship/module_data.h"
#include "ship/ship_identity.h"
#include "ship/start_unit.h"

namespace dg {

ShipStats& BaseModule::Stats() {
    return *SharedStats();
}

const std::shared_ptr<ShipStats>& BaseModule::SharedStats() {
    if (!stats_) stats_ = std::make_shared<ShipStats>();
    return stats_;
}

void BaseModule::FindCollaborators() {
    sides_.clear();
    identity = GetComponent<ShipIdentity>();
    triggerCollider = GetComponent<BoxCollider>();
}

// Appends to the side list, so FindCollaborators must have cleared it first or sides would double.
// False tells the caller to build the sides itself.
bool BaseModule::TryLoadModuleData() {
    const ModuleData* data = GetComponent<ModuleData>();
    if (!data) return false;
    sides_.insert(sides_.end(), data->sides.begin(), data->sides.end());
    return true;
}

void BaseModule::Initialize() {
    FindCollaborators();
    if (!TryLoadModuleData()) {
        const Vector3 s = transform().LocalScale();
        if (!sidePoints.empty()) {
            for (const SidePoint& p : sidePoints)
                sides_.push_back(p.position * s.x);
        } else {
            sides_.push_back({0.0f, 0.0f, 2.0f * s.z});
            sides_.push_back({2.0f * s.x, 0.0f, 0.0f});
            sides_.push_back({0.0f, 0.0f, -2.0f * s.z});
            sides_.push_back({-2.0f * s.x, 0.0f, 0.0f});
            sides_.push_back({0.0f, s.y, 0.0f});  // the up side: an addon place when y > 0.5
        }
    }
    // Skipped once the stock is known, so initialising again on release does not touch health.
    if (stockHealth_ == 0) UpdateStockHealth();
}

void BaseModule::DestroyModule() {
    if (!OnModuleDestroyed.Empty()) OnModuleDestroyed.Invoke(this);
}

// Replaces the current health rather than adjusting it, so earlier damage is forgotten. Stock 100
// with multipliers 1 and 1.5 gives 150.
void BaseModule::RecomputeConnectedHealth() {
    const ShipStats& s = Stats();
    health = Mathf::TruncToInt(s.healthMultiplier * static_cast<float>(stockHealth_) *
                               s.generalMultiplier);
}

void BaseModule::ChangeConnectedState() {
    for (Rigidbody* body : gameObject().GetComponents<Rigidbody>()) {
        if (body == removedBody_.get()) continue;
        // Disabled at once so that the colliders belong to the craft's body from now on; the
        // component itself goes at the end of the frame.
        body->SetEnabled(false);
        removedBody_ = body;
        scene().Destroy(body);
    }
    if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
    RecomputeConnectedHealth();
}

void BaseModule::ChangeFreeState() {
    // The virtual call lets a derived class build its own sides. They come back unturned, which
    // matches the identity rotation set at the end.
    Initialize();
    if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(true);
    Rigidbody* body = nullptr;
    for (Rigidbody* b : gameObject().GetComponents<Rigidbody>()) {
        if (b != removedBody_.get()) {
            body = b;
            break;
        }
    }
    if (!body) body = &gameObject().AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 1.0f;
    body->angularDrag = 1.0f;
    body->constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;  // 84
    // The vertical part is discarded, so the push lies in the ground plane with a strength between
    // 0 and 4.
    const Vector3 u = engine().random().OnUnitSphere();
    body->AddForce(Vector3(4.0f * u.x, 0.0f, 4.0f * u.z), ForceMode::Impulse);
    transform().SetLocalRotation(Quaternion::Identity());
}

void BaseModule::ChangeDestroyedState() {
    // Without a collector in the scene the object simply stays there, inactive.
    gameObject().SetActive(false);
    if (TrashCollector* trash = scene().Service<TrashCollector>()) trash->Add(gameObject());
}

void BaseModule::SetState(ModuleState state) {
    // Set before the handler runs, so code called from it already reads the new state.
    moduleState_ = state;
    switch (state) {
        case ModuleState::Main:
            RecomputeConnectedHealth();
            break;
        case ModuleState::Connected:
            ChangeConnectedState();
            break;
        case ModuleState::Free:
            ChangeFreeState();
            break;
        case ModuleState::Destroyed:
            ChangeDestroyedState();
            break;
    }
}

void BaseModule::DecreaseHealth(int32_t amount) {
    // Zero passes this test and still raises the event, but causes no vibration.
    if (amount < 0 || moduleState_ == ModuleState::Free || moduleState_ == ModuleState::Destroyed)
        return;
    health -= amount;
    OnDamageCollected.Invoke(amount, health);
    if (amount >= 1 && GameConfig::HasVibration(engine())) VibratorWrapper::Vibrate(engine(), 50);
    // Comes after the event, so listeners see the final health first; it can be negative, as 10
    // hit by 25 gives -15.
    if (health <= 0) DestroyModule();
}

void BaseModule::IncreaseHealthBy(int32_t amount) {
    // The amount is a percentage of full health: 25 on a stock of 150 is 37.5, truncated to 37.
    const float gain = static_cast<float>(amount) / 100.0f * static_cast<float>(stockHealth_);
    health = Mathf::Min(stockHealth_, health + Mathf::TruncToInt(gain));
    OnDamageCollected.Invoke(0, health);
}

void BaseModule::ResetHealth() {
    if (GetComponent<StartUnit>()) {
        // A start module shares the main module's cell: resetting it resets the core too.
        const Transform* parent = transform().Parent();
        // The craft is looked for two levels up; if either level is absent, just this module is
        // reset.
        const Transform* craft = parent ? parent->Parent() : nullptr;
        if (craft) {
            if (auto* main = craft->gameObject().GetComponent<MainModule>()) main->ResetHealth();
        }
    }
    health = stockHealth_;
    OnDamageCollected.Invoke(0, stockHealth_);
}

void BaseModule::UpdateStockHealth() {
    const int32_t full = Mathf::TruncToInt(Stats().healthMultiplier * 100.0f);
    // Keeps the missing points constant: 70 of 100 becomes 120 when full rises to 150, still 30
    // short. On the first call, with health and stock both 0, health becomes full.
    health = Mathf::Min(full, health - stockHealth_ + full);
    stockHealth_ = full;
}

// Turns the sides from their present direction, so repeated calls add up. Each turned side gets
// length 2 whatever it was before: (2, 0, 0) by 90 degrees becomes about (0, 0, 2). Sides with y
// of 0.5 or more, such as the up side, stay as they are.
void BaseModule::UpdateSidesByAngle(int32_t angle) {
    const float a = static_cast<float>(angle) * Mathf::DEG2_RAD;
    for (Vector3& s : sides_) {
        if (!(s.y < 0.5f)) continue;
        const float phi = Mathf::Atan2(s.z, s.x);
        s = Vector3(2.0f * Mathf::Cos(a + phi), 0.0f, 2.0f * Mathf::Sin(a + phi));
    }
}

}  // namespace dg
