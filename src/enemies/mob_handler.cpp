/*
 * Runs the life of one carried mob at a time: contact damage, hits, death or silent removal, then
 * reuse. The body is either an object behind behaviour_ or plain numbers marked by ordinary_, and
 * the methods try the object first. Both removal paths deactivate the handler and set idle before
 * they give the body back and fire OnDestroyed. Row calls go to the movement system under row_, so
 * SetMovement has to come before a body is set.
 */
#include "enemies/mob_handler.h"

#include <algorithm>

#include "enemies/combat_ledger.h"
#include "enemies/experience_drop.h"

#include <string>

#include "enemies/mob_moving_system.h"
#include "enemies/mob_pool.h"
#include "interface/text_pool.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_rows.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenery/deaths_pool.h"
#include "services/game_config.h"
#include "services/sound_service.h"
#include "ship/base_module.h"

namespace dg {

void MobHandler::LateUpdate() {
    if (!updatesBehaviour_ || GameConfig::Pause(engine())) return;
    if (MobBehaviour* body = behaviour_.get()) body->UpdateBehaviour(time().deltaTime);
}

// GetHandlers activates a handler while idle is still true. The kind held then is the last mob's,
// so nothing is drawn until SetOrdinaryBody shows the new one.
void MobHandler::OnEnable() {
    MobMovingSystem* movement = movement_.get();
    if (!movement) return;
    movement->RowActive(row_, true);
    // A body object shows again with its handler; so does an ordinary body's row.
    if (const MobKind* kind = idle ? nullptr : Ordinary()) movement->ShowBody(row_, kind->look);
}

void MobHandler::OnDisable() {
    // RowActive also hides the drawn body when it disables the row, so no HideBody is needed here.
    if (MobMovingSystem* movement = movement_.get()) movement->RowActive(row_, false);
}

void MobHandler::ContactStay(const PhysicsHit& other) {
    if (GameConfig::Pause(engine())) return;
    // Time is taken off per contact call, not per frame: with a fixed step of 0.02 s, a 0.3 s
    // cooldown lasts about 15 calls.
    cooldown_ -= time().fixedDeltaTime;
    // The cooldown first: it stops most calls, and the body is a trip to memory.
    if (cooldown_ > 0.0f || idle) return;
    MobBehaviour* body = behaviour_.get();
    if (!body && !ordinary_) return;
    cooldown_ = contactCooldown;
    // A contact that is not a module spends the cooldown without damage.
    BaseModule* module =
        other.collider ? other.collider->gameObject().GetComponent<BaseModule>() : nullptr;
    if (module) {
        // The fraction is dropped: 7.9 damage arrives as 7, and 0.9 as 0.
        module->DecreaseHealth(Mathf::TruncToInt(body ? body->Damage() : damage_));
    }
}

void MobHandler::DecreaseHealth(float amount, std::string_view source) {
    if (idle) return;
    const float had = health_;
    health_ -= amount;
    // The ledger is credited only with health that was there. A hit of 25 on 10 health counts as
    // 10 and a kill, while the popup and OnDamageCollected get 25, the latter with -15 remaining.
    if (CombatLedger* ledger = scene().Service<CombatLedger>())
        ledger->Hit(source, std::clamp(amount, 0.0f, std::max(had, 0.0f)),
                    had > 0.0f && health_ <= 0.0f);
    TextPool::ShowDamage(scene(), gameObject(), amount, transform().Position());
    OnDamageCollected.Invoke(amount, health_);
    MobBehaviour* body = behaviour_.get();
    if (body) {
        body->Blink();
    } else if (ordinary_ && gameObject().ActiveInHierarchy()) {
        if (MobMovingSystem* movement = movement_.get()) movement->BlinkBody(row_);
    }
    if (health_ > 0.0f) {
        SoundService::PlayAt(scene(), SoundClips::HIT, transform().Position(), 0.6f);
        return;
    }
    SoundService::PlayAt(scene(), SoundClips::MOB_DEATH, transform().Position());

    gameObject().SetActive(false);
    // Set ahead of the drop, the pooling and the event, so a further hit or removal they cause
    // stops at the idle check.
    idle = true;
    // The handler may carry a new mob soon: its hits start a number of their own.
    TextPool::CloseDamage(scene(), gameObject());
    if (DeathsPool* deaths = scene().Service<DeathsPool>()) {
        if (ExplosionParticle* effect = deaths->Pop()) {
            effect->SetPool(deaths);
            effect->transform().SetPosition(transform().Position());
        }
    }
    // The drop comes before ReturnBody, while a body object is not yet open to reuse from its
    // pool.
    if (body) {
        body->Die();
    } else if (ordinary_) {
        DropOrb();
    }
    ReturnBody();
    OnDestroyed.Invoke();
}

// The shift lasts because MoveJob starts each frame from the handler's own transform. SyncRow
// brings the contact and drawn rows along now, ahead of that pass.
void MobHandler::KnockBack(Vector3 direction) {
    transform().SetPosition(transform().Position() + direction);
    if (MobMovingSystem* movement = movement_.get()) movement->SyncRow(row_);
}

void MobHandler::MoveTo(Vector3 at) {
    transform().SetPosition(at);
    if (MobMovingSystem* movement = movement_.get()) movement->SyncRow(row_);
}

// ReturnStrays calls this and then puts the handler on the ring itself, so only the body's
// reaction belongs here.
void MobHandler::BordersExit() {
    if (MobBehaviour* body = behaviour_.get()) {
        body->OnBordersExit();
    } else if (const MobKind* kind = Ordinary()) {
        OrdinaryBordersExit(*kind);
    }
}

void MobHandler::OrdinaryBordersExit(const MobKind& kind) {
    if (kind.diagonal) {
        SilentDestroy();
    } else if (MobMovingSystem* movement = movement_.get()) {
        movement->TriggerBody(row_);  // the "Reset" trigger's glow
    }
}

void MobHandler::DropOrb() {
    // The body sat at the handler's origin: its world position is that point put through the
    // handler's pose, which rounds as the handler's own position need not.
    if (ExperienceDrop* drop = scene().Service<ExperienceDrop>())
        drop->Drop(transform().TransformPoint(Vector3::Zero()), experience_);
}

void MobHandler::SilentDestroy() {
    if (idle) return;  // a second removal must not pool the body twice
    gameObject().SetActive(false);
    idle = true;
    TextPool::CloseDamage(scene(), gameObject());
    ReturnBody();
    OnDestroyed.Invoke();
}

// Leaves behaviour_, ordinary_ and pool_ set, so an OnDestroyed listener can still read the
// removed mob's Experience.
void MobHandler::ReturnBody() {
    MobBehaviour* body = behaviour_.get();
    MobPool* pool = pool_.get();
    if (!body) {
        if (!ordinary_) return;
        if (MobMovingSystem* movement = movement_.get()) movement->HideBody(row_);
        if (pool) pool->ReturnBody();
        return;
    }
    // Deactivated before the move so that re-parenting under the (active) pool does not
    // briefly enable the body again.
    body->gameObject().SetActive(false);
    // Without a pool the body object stays where it is, inactive.
    if (!pool) return;
    body->transform().SetParent(&pool->transform(), true);
    pool->Push(body);
}

// Null leaves no body and keeps the old health_. Neither setter clears idle; that is left to the
// caller.
void MobHandler::SetBehaviour(MobBehaviour* behaviour) {
    behaviour_ = behaviour;
    ordinary_ = false;
    updatesBehaviour_ = behaviour && behaviour->UpdatesEachFrame();
    if (behaviour) health_ = behaviour->Health();
}

void MobHandler::SetOrdinaryBody(MobPool& pool, float health, float damage, float experience) {
    // A reference left from an earlier mob would win over the numbers stored below.
    behaviour_.reset();
    pool_ = &pool;
    ordinary_ = pool.Ordinary() != nullptr;
    updatesBehaviour_ = false;
    health_ = health;
    damage_ = damage;
    experience_ = experience;
    MobMovingSystem* movement = movement_.get();
    if (!movement || !ordinary_) return;
    // ShowBody sets only look, pose and scale, so the last mob's outline and glow must be cleared
    // first.
    movement->ResetBody(row_);
    if (gameObject().ActiveInHierarchy()) movement->ShowBody(row_, pool.Ordinary()->look);
}

const MobKind* MobHandler::Ordinary() const {
    const MobPool* pool = ordinary_ ? pool_.get() : nullptr;
    return pool ? pool->Ordinary() : nullptr;
}

float MobHandler::Damage() const {
    const MobBehaviour* body = behaviour_.get();
    return body ? body->Damage() : damage_;
}

float MobHandler::Experience() const {
    const MobBehaviour* body = behaviour_.get();
    return body ? body->Experience() : experience_;
}

void MobHandler::SetPool(MobPool* pool) {
    pool_ = pool;
}

// MobCreated calls this before it first deactivates the handler. Until then row_ is -1 and the row
// calls are skipped.
void MobHandler::SetMovement(MobMovingSystem* movement, int row) {
    movement_ = movement;
    row_ = row;
}

void MobHandler::UpdateCollider(float radius) {
    if (MobMovingSystem* movement = movement_.get()) movement->SetRowRadius(row_, radius);
}

}  // namespace dg
