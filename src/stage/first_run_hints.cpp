/*
 * Start builds a hidden panel with a label over the HUD and listens for modules joining the craft;
 * LateUpdate then turns each frame's state into done marks and one hint to show. An action seen
 * goes through MarkDone into the store, and the choice of hint reads it back through Done. The
 * marks are made before the choice, so a hint goes away in the same frame its action is noticed.
 */
#include "stage/first_run_hints.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/upgrade_system.h"
#include "services/input_system.h"
#include "ship/main_module.h"
#include "stage/stage_manager.h"

namespace dg {

void FirstRunHints::Start() {
    GameObject* hud = parent.get();
    if (!hud) return;
    // Low on the screen, clear of the craft in the middle and of the cards.
    GameObject& panel = scene().CreateObject("Hint", &hud->transform());
    panel.AddComponent<RectTransform>(Vector2{0.5f, 0.0f}, Vector2{0.0f, 330.0f},
                                      Vector2{980.0f, 130.0f});
    panel.AddComponent<Image>(Color{0.05f, 0.08f, 0.12f, 0.72f});
    GameObject& label = scene().CreateObject("HintText", &panel.transform());
    label.AddComponent<RectTransform>().StretchToParent();
    text_ = &label.AddComponent<Text>("", 50.0f, Color::White());
    panel.SetActive(false);
    panel_ = &panel;
    if (MainModule* main = player.get()) {
        Ref<FirstRunHints> self(this);
        main->OnModuleConnected.Add([self](BaseModule*, Side) {
            FirstRunHints* me = self.get();
            if (!me) return;
            // A card's module joins while the choice is open; only a drifting one counts.
            const UpgradeSystem* choice = me->upgrades.get();
            const StageManager* run = me->stage.get();
            if (run && run->State() == StageManager::StageState::Running &&
                !(choice && choice->InUpgrading()))
                me->MarkDone(Modules);
        });
    }
}

bool FirstRunHints::Done(Hint hint) const {
    return engine().store().GetInt(KEYS[static_cast<size_t>(hint)], 0) == 1;
}

void FirstRunHints::MarkDone(Hint hint) {
    // Writes the first time only, since LateUpdate calls this on each frame the craft is being
    // steered.
    if (!Done(hint)) engine().store().SetInt(KEYS[static_cast<size_t>(hint)], 1);
}

void FirstRunHints::LateUpdate() {
    const StageManager* run = stage.get();
    const bool running = run && run->State() == StageManager::StageState::Running;
    const UpgradeSystem* choice = upgrades.get();
    const bool placing = choice && choice->InPlacement();
    // Remembers an open placement until the frame in which it is seen closed; that change is what
    // marks Place.
    if (placing) placed_ = true;
    if (placed_ && !placing) {
        MarkDone(Place);
        placed_ = false;
    }
    if (running && !placing) {
        const InputSystem* input = scene().Service<InputSystem>();
        if (input && input->GetDirection(Vector3::Right(), Vector3::Forward()) != Vector3::Zero())
            MarkDone(Steer);
    }

    // COUNT is one past the last hint and stands for none, so it must not index TEXTS.
    Hint next = COUNT;
    if (placing) {
        if (!Done(Place)) next = Place;
    } else if (running && !(choice && choice->InUpgrading())) {
        // Modules waits its turn until steering has been done.
        if (!Done(Steer)) {
            next = Steer;
        } else if (!Done(Modules)) {
            next = Modules;
        }
    }
    showing_ = next;
    if (GameObject* panel = panel_.get()) {
        panel->SetActive(next != COUNT);
        if (Text* text = text_.get(); text && next != COUNT)
            text->text = TEXTS[static_cast<size_t>(next)];
    }
}

}  // namespace dg
