#pragma once

#include <cstdint>

#include "app/screen_mapping.h"
#include "platform/input/input.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_pointer.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace dg {

class Engine;
class InputRecorder;
class Scene;

// Turns the player's devices into the engine's Input: the mouse's left button and the first
// finger are the pointer, WASD and the arrows are keys (the joystick reads them), a game
// controller's left stick is the stick and its d-pad, A and Start are arrows, Enter and Esc.
// A press that lands on an interface widget goes to the interface (UiPointer) instead, so the
// floating joystick never starts under a button. Outside running play (the menu, a paused
// run, the end of a run) the arrows and the d-pad also move a focus over the top panel's
// buttons and Enter, Space or A click the focused one (UiFocus), so no screen needs a pointer;
// while a card waits for its cell they walk the open cells and level markers instead.
//
// The device-free entry points (PointerDown/Move/Up, Key, Stick) take screen pixels; input
// scripts use them, so scripted and real input take the same path.
class InputMapper {
public:
    explicit InputMapper(Engine& engine) : engine_(engine) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // The window's frames for this frame; also tells the Input the screen's size.
    void SetMapping(const ScreenMapping& mapping);
    const ScreenMapping& Mapping() const { return mapping_; }

    void HandleEvent(const SDL_Event& event);
    // A scripted run ignores the real devices (a stray mouse under Xvfb, a focus change), so
    // it plays the same every time.
    void SetDevicesEnabled(bool enabled) { devicesEnabled_ = enabled; }
    // Every call of the entry points below is written to `recorder` (none: null), which
    // outlives the mapper or is unset first.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void KeyChanged(Key key, bool down);
    void SetStick(Vector2 stick);
    // The window lost the focus: the game pauses. Recorded, so a replay pauses where the run did.
    void FocusLost();
    // Lets go of everything (the window lost focus: no key may stay stuck).
    void ReleaseAll();

    bool TakeFullscreenToggle();
    bool TakeStatsToggle();  // F3: the frame-rate overlay
    Vector2 LastPointer() const { return lastPointer_; }
    UiPointer& Interface() { return ui_; }
    const UiFocus& Focus() const { return focus_; }

private:
    void OpenController(int deviceIndex);
    // Writes a pointer event to the recorder; returns the position as the recording has it.
    Vector2 Recorded(const char* verb, Vector2 screen);
    // True while keys drive the interface rather than the craft.
    bool InterfaceTakesKeys() const;
    void FocusKey(Key key);
    // While a card waits for its cell the arrows walk the cells instead; true when taken.
    bool PlacementKey(Scene& scene, Key key);

    Engine& engine_;
    ScreenMapping mapping_;
    UiPointer ui_;
    UiFocus focus_;
    bool uiOwnsPointer_ = false;
    bool pointerDown_ = false;
    Vector2 lastPointer_{};
    int64_t fingerId_ = -1;
    bool fingerDown_ = false;
    bool fullscreenToggle_ = false;
    bool statsToggle_ = false;
    bool devicesEnabled_ = true;
    SDL_GameController* controller_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    Vector2 stickRaw_{};
};

}  // namespace dg
