/*
 * Takes the wheel through Ready, Spinning and Result. Initialize fills the slots and pauses the
 * game, and Spin draws a duration and a starting slot, then starts the spin and coin routines.
 * UpdateTimers moves the highlight both for the live spin and for Skip, so one stepping rule picks
 * the slot either way. Complete closes the wheel and gives the selected payload to the stored
 * callback. Spin, Skip and Complete each return early in the wrong phase.
 */
#include "interface/luck_wheel.h"

#include <string>
#include <utility>

#include "platform/scene/engine.h"
#include "platform/services/random.h"
#include "services/game_config.h"

namespace dg {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void LuckWheel::Initialize(std::span<Component* const> data, std::span<const std::string> sprites,
                           int32_t coins, Callback callback) {
    gameObject().SetActive(true);
    StopAllRoutines();  // a wheel opened again mid-spin starts afresh
    GameConfig::SetPause(engine(), true);
    callback_ = std::move(callback);
    coins_ = coins;
    for (size_t i = 0; i < elements.size(); ++i) {
        LuckWheelElement* element = elements[i].get();
        if (!element) continue;
        // Two payloads over five slots go 0, 1, 0, 1, 0. Sprites wrap by their own count, so the
        // two lists need equal lengths for each picture to match its payload.
        Component* payload = data.empty() ? nullptr : data[i % data.size()];
        std::string sprite = sprites.empty() ? std::string() : sprites[i % sprites.size()];
        element->Initialize(payload, std::move(sprite));
    }
    ShowCoins(0);
    // The highlight and the result belong to a spin; a fresh wheel shows neither.
    if (RectTransform* highlight = currentElementRect.get())
        highlight->gameObject().SetActive(false);
    if (Image* rolled = rolledImage.get()) rolled->gameObject().SetActive(false);
    phase_ = Phase::Ready;
    ActivateButton(SPIN_BUTTON);
}

void LuckWheel::Spin() {
    // One spin per wheel: a second press (a double tap, a key held) changes nothing.
    if (phase_ != Phase::Ready || !gameObject().ActiveInHierarchy()) return;
    phase_ = Phase::Spinning;
    GameConfig::SetPause(engine(), true);
    ActivateButton(SKIP_BUTTON);
    timerSpinning_ = engine().random().Range(startTimer, endTimer);
    // Both begin at the base interval: one counts down to the next step, the other keeps the
    // length to reload it with.
    increasedTimerTransition_ = curTimerTransition_ = timerTransition;
    currentElement_ = engine().random().Range(0, ElementCount());
    if (RectTransform* highlight = currentElementRect.get())
        highlight->gameObject().SetActive(true);
    SelectCurrent();
    coinsRoutine_ = StartRoutine(AnimateCoins(coins_));
    spinRoutine_ = StartRoutine(Spinning());
}

Routine LuckWheel::Spinning() {
    while (timerSpinning_ > 0.0f) {
        // Unscaled time keeps the spin going even at a time scale of zero.
        UpdateTimers(time().unscaledDeltaTime);
        co_await NextFrame();
    }
    ShowResult();
    ActivateButton(COMPLETE_BUTTON);
}

void LuckWheel::UpdateTimers(float delta) {
    curTimerTransition_ -= delta;
    // With the default settings the intervals run 0.04, 0.052, 0.064 s and so on. One call makes
    // at most one step and drops the time left over, so a long frame slows the wheel instead of
    // jumping slots. The count check avoids a modulo by zero.
    if (curTimerTransition_ < 0.0f) {
        if (ElementCount() > 0) currentElement_ = (currentElement_ + 1) % ElementCount();
        SelectCurrent();
        increasedTimerTransition_ += deltaTimerTransition;
        curTimerTransition_ = increasedTimerTransition_;
    }
    timerSpinning_ -= delta;
}

// Adds one coin per frame, so 120 coins take 120 frames whatever their length.
Routine LuckWheel::AnimateCoins(int32_t coins) {
    for (int32_t shown = 0; shown < coins;) {
        ShowCoins(++shown);
        co_await NextFrame();
    }
}

void LuckWheel::Skip() {
    if (phase_ != Phase::Spinning) return;
    ActivateButton(COMPLETE_BUTTON);
    StopRoutine(coinsRoutine_);
    // Left running, the spin routine would wake later, find its timer spent and show the result
    // again.
    StopRoutine(spinRoutine_);
    // The slot the spin would have reached at this frame rate. A frame of no time would
    // never end the spin, so it counts as a usual one.
    const float d = time().unscaledDeltaTime > 0.0f ? time().unscaledDeltaTime : SKIP_STEP_FALLBACK;
    while (timerSpinning_ > 0.0f)
        UpdateTimers(d);
    ShowResult();
}

void LuckWheel::Complete() {
    if (phase_ != Phase::Result) return;
    // Leaving Result first makes a second press do nothing, so the callback runs once per spin.
    // Spin stays shut as well, because it also requires the object to be active.
    phase_ = Phase::Ready;
    Component* won = CurrentData();
    Ref<Component> wonRef(won);
    gameObject().SetActive(false);
    if (Image* rolled = rolledImage.get()) rolled->gameObject().SetActive(false);
    // Taken out first: the callback may open the wheel again with a callback of its own.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(wonRef.get());
    GameConfig::SetPause(engine(), false);
}

// Shows one button and hides the others; an index that matches none hides them all.
void LuckWheel::ActivateButton(int index) {
    for (size_t i = 0; i < buttons.size(); ++i)
        SetActive(buttons[i], static_cast<int>(i) == index);
}

Component* LuckWheel::CurrentData() const {
    if (currentElement_ < 0 || currentElement_ >= ElementCount()) return nullptr;
    const LuckWheelElement* element = elements[static_cast<size_t>(currentElement_)].get();
    return element ? element->Data() : nullptr;
}

void LuckWheel::SelectCurrent() {
    if (currentElement_ < 0 || currentElement_ >= ElementCount()) return;
    LuckWheelElement* element = elements[static_cast<size_t>(currentElement_)].get();
    RectTransform* highlight = currentElementRect.get();
    if (element && highlight) element->Select(*highlight);
}

void LuckWheel::ShowResult() {
    // Set before the image check, so Complete works on a wheel that has no result picture.
    phase_ = Phase::Result;
    Image* rolled = rolledImage.get();
    if (!rolled) return;
    const LuckWheelElement* element = currentElement_ >= 0 && currentElement_ < ElementCount()
                                          ? elements[static_cast<size_t>(currentElement_)].get()
                                          : nullptr;
    rolled->sprite = element ? element->PictureSprite() : std::string();
    rolled->gameObject().SetActive(true);
}

void LuckWheel::ShowCoins(int32_t coins) {
    shownCoins_ = coins;
    if (Text* text = coinsText.get()) text->text = std::to_string(coins);
}

}  // namespace dg
