/*
 * Turns SDL mouse, touch, keyboard and controller events into the engine's input state, giving the
 * interface first claim on a pointer press. HandleEvent converts positions and codes, then calls
 * the pointer, key and stick methods, which tell the recorder, if there is one, before they act. A
 * press belongs to either the interface or the game from down to up. Key presses also steer the
 * interface's focus while the game is paused or its stage is not running.
 */
#include "app/input_mapping.h"

#include <SDL.h>

#include <cmath>

#include "app/input_recorder.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "progression/upgrade_system.h"
#include "services/game_config.h"
#include "stage/stage_manager.h"

namespace dg {

namespace {

// A fraction of full deflection, applied to each axis by itself.
constexpr float STICK_DEAD_ZONE = 0.2f;

// Key::Count stands for "not mapped", and the caller drops it. Scancodes name physical positions,
// so W, A, S and D keep their places on other keyboard layouts.
Key KeyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_F9:
            return Key::F9;
        case SDL_SCANCODE_F10:
            return Key::F10;
        default:
            return Key::Count;
    }
}

// Buttons become the same keys the keyboard gives, so the D-pad moves the focus just as the arrows
// do. Key::Count again means the button is ignored.
Key KeyFor(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Escape;
        default:
            return Key::Count;
    }
}

// Rescales past the dead zone so the stick still reaches full deflection.
float ShapeAxis(float v) {
    const float a = std::fabs(v);
    if (a < STICK_DEAD_ZONE) return 0.0f;
    // With a dead zone of 0.2, a deflection of 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1, so there
    // is no jump at the edge of the zone.
    const float shaped = (a - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE);
    // The cap is needed because SDL's lowest axis value, -32768, divided by 32767 is slightly
    // beyond -1. copysign puts the direction back.
    return std::copysign(shaped > 1.0f ? 1.0f : shaped, v);
}

}  // namespace

// The mapper owns the controller handle, so it has to be destroyed before SDL is shut down.
InputMapper::~InputMapper() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
}

// The engine gets the screen size in the same step, so that pointer positions made with this
// mapping and the size they are measured against agree.
void InputMapper::SetMapping(const ScreenMapping& mapping) {
    mapping_ = mapping;
    const Vector2 size = mapping.ScreenSize();
    engine_.input().SetScreenSize(size.x, size.y);
}

// Decides who owns the press and keeps that in uiOwnsPointer_ until PointerUp. The game gets it
// when the interface does not take it or there is no active scene.
void InputMapper::PointerDown(Vector2 given) {
    const Vector2 screen = Recorded("down", given);
    lastPointer_ = screen;
    // A second press before the release, say a mouse click during a touch, is recorded and updates
    // lastPointer_ but does not change the owner.
    if (pointerDown_) return;
    pointerDown_ = true;
    Scene* scene = engine_.ActiveScene();
    uiOwnsPointer_ = scene != nullptr && ui_.Press(*scene, screen, mapping_.Ui());
    if (!uiOwnsPointer_) engine_.input().SetPointer(true, screen);
}

void InputMapper::PointerMove(Vector2 given) {
    const Vector2 screen = Recorded("move", given);
    lastPointer_ = screen;
    Scene* scene = engine_.ActiveScene();
    // The interface follows the pointer even when the game owns the press or no button is down;
    // the game gets no moves while the interface owns the press.
    if (scene != nullptr) ui_.Move(*scene, screen, mapping_.Ui());
    if (!uiOwnsPointer_) engine_.input().MovePointer(screen);
}

void InputMapper::PointerUp(Vector2 given) {
    const Vector2 screen = Recorded("up", given);
    lastPointer_ = screen;
    // A release without a press, for example one that follows ReleaseAll, ends here.
    if (!pointerDown_) return;
    pointerDown_ = false;
    if (uiOwnsPointer_) {
        uiOwnsPointer_ = false;
        // The scene may have gone since the press. With none to release into, the interface's
        // press is cancelled and not left open.
        Scene* scene = engine_.ActiveScene();
        if (scene != nullptr)
            ui_.Release(*scene, screen, mapping_.Ui());
        else
            ui_.Cancel();
        return;
    }
    engine_.input().SetPointer(false, screen);
}

// Callers must go on with the returned position and not the one they were given. Without a
// recorder the two are the same.
Vector2 InputMapper::Recorded(const char* verb, Vector2 screen) {
    if (!recorder_) return screen;
    const Vector2 canvas = mapping_.ScreenToTopDownCanvas(screen);
    recorder_->Pointer(verb, canvas);
    // What a replay of the recording gives, which at some window sizes is a rounding away
    // from the device's position: the game sees the same in both.
    return mapping_.TopDownCanvasToScreen(canvas);
}

void InputMapper::KeyChanged(Key key, bool down) {
    if (recorder_) recorder_->KeyChanged(key, down);
    // Has to be read before SetKey below, which would make the key count as held already. A key
    // held on one device and pressed on another is not a new press.
    const bool pressed = down && !engine_.input().KeyHeld(key);
    if (key == Key::F11 && pressed) fullscreenToggle_ = true;
    if (key == Key::F3 && pressed) statsToggle_ = true;
    if (pressed) FocusKey(key);
    // The engine gets the key even when the interface has just used it.
    engine_.input().SetKey(key, down);
}

// True while paused, when the scene has no StageManager, or when its stage is in a state other
// than Running. False without a scene, which FocusKey relies on.
bool InputMapper::InterfaceTakesKeys() const {
    Scene* scene = engine_.ActiveScene();
    if (scene == nullptr) return false;
    if (GameConfig::Pause(engine_)) return true;
    const StageManager* stage = scene->FindObjectOfType<StageManager>();
    return stage == nullptr || stage->State() != StageManager::StageState::Running;
}

void InputMapper::FocusKey(Key key) {
    if (!InterfaceTakesKeys()) {
        // The first key pressed in running play drops the focus, so a later pause does not start
        // with an old one.
        focus_.Clear();
        return;
    }
    // There is a scene here, since InterfaceTakesKeys returns false without one.
    Scene& scene = *engine_.ActiveScene();
    // Placement comes first, so that one arrow press does not move both the placement and the
    // focus.
    if (PlacementKey(scene, key)) return;
    switch (key) {
        case Key::Up:
            focus_.Step(scene, mapping_.Ui(), UiFocus::Direction::Up);
            break;
        case Key::Down:
            focus_.Step(scene, mapping_.Ui(), UiFocus::Direction::Down);
            break;
        case Key::Left:
            focus_.Step(scene, mapping_.Ui(), UiFocus::Direction::Left);
            break;
        case Key::Right:
            focus_.Step(scene, mapping_.Ui(), UiFocus::Direction::Right);
            break;
        case Key::Enter:
        case Key::Space:
            focus_.Activate(scene, mapping_.Ui());
            break;
        default:
            break;
    }
}

void InputMapper::FocusLost() {
    if (recorder_) recorder_->FocusLost();
    engine_.input().SetFocusLost();
}

// Returns true when the key has been dealt with and must not reach the focus. Without an
// UpgradeSystem each key goes on to the focus.
bool InputMapper::PlacementKey(Scene& scene, Key key) {
    UpgradeSystem* upgrades = scene.FindObjectOfType<UpgradeSystem>();
    if (!upgrades) return false;
    // The second that shows a pick is paused with only the HUD up: a key pressed twice would
    // otherwise land on the HUD's pause button.
    if (upgrades->InShowing()) return true;
    if (!upgrades->InPlacement()) return false;
    // The arrows step along the world's ground axes, with Up as forward. Keys not listed fall
    // through to FocusKey's switch, which does nothing for them.
    switch (key) {
        case Key::Up:
            upgrades->StepPlacement(Vector3::Forward());
            return true;
        case Key::Down:
            upgrades->StepPlacement(Vector3::Back());
            return true;
        case Key::Left:
            upgrades->StepPlacement(Vector3::Left());
            return true;
        case Key::Right:
            upgrades->StepPlacement(Vector3::Right());
            return true;
        case Key::Enter:
        case Key::Space:
            upgrades->ConfirmPlacement();
            return true;
        default:
            return false;
    }
}

// Takes the value after dead zone and scaling, so the recording holds just what the engine gets.
void InputMapper::SetStick(Vector2 stick) {
    if (recorder_) recorder_->Stick(stick);
    engine_.input().SetStick(stick);
}

void InputMapper::ReleaseAll() {
    // Goes through PointerUp so that the release is recorded and reaches whoever owns the press,
    // at the last known position.
    if (pointerDown_) PointerUp(lastPointer_);
    // Once the finger is forgotten, its remaining motion and lift events are ignored.
    fingerDown_ = false;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        // Written as a release, which replays the same: a release is never a press.
        if (recorder_ && engine_.input().KeyHeld(key)) recorder_->KeyChanged(key, false);
        engine_.input().SetKey(key, false);
    }
    // The raw values must be cleared too, or the next event on one axis would bring back the old
    // value of the other.
    stickRaw_ = {};
    SetStick({});
}

// Reading clears the flag, so a press is reported once. Two presses before a read count as one.
bool InputMapper::TakeFullscreenToggle() {
    const bool t = fullscreenToggle_;
    fullscreenToggle_ = false;
    return t;
}

bool InputMapper::TakeStatsToggle() {
    const bool t = statsToggle_;
    statsToggle_ = false;
    return t;
}

// Only one controller is open at a time, and others are ignored until it is removed. A failed open
// leaves the handle null, so a later device can still be tried.
void InputMapper::OpenController(int deviceIndex) {
    if (controller_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

void InputMapper::HandleEvent(const SDL_Event& e) {
    // With devices disabled even the loss of window focus is ignored, so nothing is released
    // through here.
    if (!devicesEnabled_) return;
    const auto fromWindow = [&](float x, float y) { return mapping_.WindowToScreen({x, y}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                PointerDown(fromWindow(float(e.button.x), float(e.button.y)));
            else
                PointerUp(fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerMove(fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger steers; the others are ignored until it lifts.
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is
            // 400.
            const Vector2 p =
                fromWindow(e.tfinger.x * mapping_.windowWidth, e.tfinger.y * mapping_.windowHeight);
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;
                fingerDown_ = true;
                fingerId_ = id;
                PointerDown(p);
            } else if (fingerDown_ && id == fingerId_) {
                if (e.type == SDL_FINGERMOTION) {
                    PointerMove(p);
                } else {
                    fingerDown_ = false;
                    PointerUp(p);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held arrow moves the focus one step.
            if (e.key.repeat != 0) break;
            if (const Key key = KeyFor(e.key.keysym.scancode); key != Key::Count)
                KeyChanged(key, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is an instance
            // id, hence the lookup in the next case.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                              controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                // A stick held over as the controller goes sends no event back to centre, so it is
                // centred here.
                stickRaw_ = {};
                SetStick({});
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickRaw_.x = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickRaw_.y = -v;  // SDL's y is down
            // An event carries one axis, so both are sent again from the stored raw values.
            // Storing shaped values would apply the dead zone twice.
            SetStick({ShapeAxis(stickRaw_.x), ShapeAxis(stickRaw_.y)});
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const Key key = KeyFor(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                key != Key::Count)
                KeyChanged(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, so
            // whatever is held is let go now and cannot stay stuck.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default:
            break;
    }
}

}  // namespace dg
