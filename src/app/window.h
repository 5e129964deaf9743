#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace dg {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Driftgrid";
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    // Not shown on screen; rendering and read-back still work (screenshots, tests).
    bool hidden = false;
};

struct DrawableSize {
    int width = 0;
    int height = 0;
};

// An SDL2 window with an OpenGL 3.3 core context, current on the creating thread. Brings up
// and takes down SDL's video subsystem; other subsystems (audio, game controllers) are the
// caller's. With SDL_VIDEODRIVER=offscreen it runs through EGL without any display server.
// Whatever uses the GL context (GlRenderer, ImGuiLayer) must be destroyed before the window.
class Window {
public:
    // Null with the reason in error when there is no display, no OpenGL 3.3, or the window
    // cannot be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending event to onEvent. Also notes quit requests (window closed, SDL_QUIT).
    void PollEvents(const std::function<void(const SDL_Event&)>& onEvent);
    bool QuitRequested() const { return quitRequested_; }

    // Borderless desktop fullscreen; false with SDL's reason when the switch failed.
    bool SetFullscreen(bool fullscreen, std::string* error = nullptr);
    bool IsFullscreen() const { return fullscreen_; }

    // Size of the GL framebuffer in pixels (differs from the window size on high-DPI screens).
    DrawableSize GetDrawableSize() const;
    // Size of the window in screen coordinates, as SDL's mouse events report positions.
    DrawableSize GetWindowSize() const;

    void SetVsync(bool on);
    void Swap();

    SDL_Window* Handle() const { return window_; }
    void* GlContext() const { return context_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialized_ = false;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
};

}  // namespace dg
