/*
 * Execute claims the orbs that are still collectable, hangs them under the core and lets them
 * glide to its centre. On arrival each orb's experience is added directly and the orb goes back
 * through its own Collect; without a movement service this happens at once.
 */
#include "progression/magnet_bonus.h"

#include "interface/text_pool.h"
#include "platform/scene/scene.h"
#include "progression/experience_object.h"
#include "progression/experience_system.h"
#include "services/movement_system.h"
#include "ship/main_module.h"

namespace dg {

void MagnetBonus::Execute(MainModule& mainModule) {
    Transform& core = mainModule.transform();
    Ref<ExperienceSystem> experience(mainModule.GetComponent<ExperienceSystem>());
    MovementSystem* movement = scene().Service<MovementSystem>();
    for (ExperienceObject* orb : scene().FindObjectsOfType<ExperienceObject>()) {
        if (!orb->collectable) continue;  // already claimed by the sweep: it keeps its glide
        // The ship's sweep skips objects with this flag down, so the orb cannot be claimed a
        // second time and counted twice.
        orb->collectable = false;
        orb->transform().SetParent(&core, true);
        Ref<ExperienceObject> pulled(orb);
        // Captures only Refs and not the bonus itself, which may be destroyed while the orbs are
        // still gliding.
        auto arrive = [pulled, experience] {
            ExperienceObject* o = pulled.get();
            if (!o) return;
            // Read before Collect, which gives the orb up for reuse.
            if (ExperienceSystem* xp = experience.get()) xp->AddExperience(o->Experience());
            o->Collect();
        };
        if (movement) {
            movement->MoveToLocal(orb->transform(), Vector3::Zero(), movement->Lerp(), pullSpeed,
                                  arrive, 0.0f);
        } else {
            arrive();
        }
    }
    TextPool::ShowPopup(scene(), MESSAGE, transform().Position());
}

void MagnetBonus::Collect() {
    scene().Destroy(&gameObject());
}

}  // namespace dg
