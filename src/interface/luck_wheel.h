#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "interface/luck_wheel_element.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace dg {

// The luck wheel a chest opens: it pauses the run over slots of payloads, and a spin runs a
// highlight around them, one slot per step, each step a little longer than the one before,
// until the spin's drawn duration is used up; the slot it stops on is handed to the callback
// when the player completes. Exactly one of its three buttons shows: SPIN before the spin,
// SKIP while it runs, and the one that completes once the result shows.
class LuckWheel : public Component {
    DG_COMPONENT(LuckWheel)
public:
    using Callback = std::function<void(Component*)>;
    enum class Phase { Ready, Spinning, Result };

    static constexpr int MAX_ELEMENTS = 16;
    static constexpr int SPIN_BUTTON = 0;
    static constexpr int SKIP_BUTTON = 1;
    static constexpr int COMPLETE_BUTTON = 2;
    // Skip replays the spin at the frame time; a frame without time still needs a step.
    static constexpr float SKIP_STEP_FALLBACK = 1.0f / 60.0f;

    // Authored.
    float startTimer = 3.5f;  // the spin lasts from startTimer to endTimer seconds
    float endTimer = 5.0f;
    float timerTransition = 0.04f;        // the first interval between two steps
    float deltaTimerTransition = 0.012f;  // added to the interval after every step
    Ref<Text> coinsText;
    Ref<Image> rolledImage;
    Ref<RectTransform> currentElementRect;  // the highlight
    std::vector<Ref<LuckWheelElement>> elements;
    std::array<Ref<GameObject>, 3> buttons;

    // Opens the wheel and pauses the run. Slot i shows data[i] (payloads repeat when there
    // are fewer than slots; no payload at all leaves the slots empty).
    void Initialize(std::span<Component* const> data, std::span<const std::string> sprites,
                    int32_t coins, Callback callback);
    void Spin();
    void Skip();
    void Complete();
    void ActivateButton(int index);
    void UpdateTimers(float delta);

    Phase CurrentPhase() const { return phase_; }
    int CurrentElement() const { return currentElement_; }
    // The interval the next step waits for.
    float StepInterval() const { return increasedTimerTransition_; }
    float TimerSpinning() const { return timerSpinning_; }
    int32_t ShownCoins() const { return shownCoins_; }
    // The payload under the highlight; null when there is none.
    Component* CurrentData() const;

private:
    Routine AnimateCoins(int32_t coins);
    Routine Spinning();
    void SelectCurrent();
    void ShowResult();
    void ShowCoins(int32_t coins);
    int ElementCount() const { return static_cast<int>(elements.size()); }

    int currentElement_ = 0;
    int32_t coins_ = 0;
    int32_t shownCoins_ = 0;
    float increasedTimerTransition_ = 0.0f;
    float timerSpinning_ = 0.0f;
    float curTimerTransition_ = 0.0f;
    Callback callback_;
    Phase phase_ = Phase::Ready;
    RoutineHandle coinsRoutine_;
    RoutineHandle spinRoutine_;
};

}  // namespace dg
