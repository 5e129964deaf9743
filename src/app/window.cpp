/*
 * Brings up SDL video, a window and its OpenGL context in that order, and takes them down in
 * reverse. Create fills in a Window step by step, so when a step fails the destructor undoes just
 * what was reached. PollEvents drains SDL's queue into the quit flag and the caller's handler; the
 * other methods work on the stored handle or the current context.
 */
#include "app/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace dg {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // The constructor is private, so make_unique cannot be used. Owning the object from the start
    // lets each early return below clean up through the destructor.
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(
                    "cannot start video (no display? set SDL_VIDEODRIVER=offscreen to "
                    "render without one): ") +
                SDL_GetError();
        return nullptr;
    }
    window->videoInitialized_ = true;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window->window_ == nullptr) {
        error = std::string(
                    "cannot open an OpenGL window (the 'dummy' video driver has no "
                    "OpenGL; try 'offscreen'): ") +
                SDL_GetError();
        return nullptr;
    }
    window->fullscreen_ = options.fullscreen;

    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0) {
        error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy needs a current context to answer, so this follows MakeCurrent. It returns ten times
    // the major version plus the minor: 33 is 3.3, and 21 would be reported as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is required, the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The swap interval belongs to the current context, so it can only be set from here on.
    window->SetVsync(options.vsync);
    return window;
}

// The context goes before its window and the window before the subsystem. The checks matter
// because Create may give up after any step.
Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) quitRequested_ = true;
        // Closing one of several windows does not raise SDL_QUIT, so a close event for this
        // window's ID counts too. Both kinds of event still reach onEvent, which may be empty.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window_)) {
            quitRequested_ = true;
        }
        if (onEvent) onEvent(event);
    }
}

// Passing 0 returns to a normal window. On failure fullscreen_ keeps its old value, so
// IsFullscreen still tells the last state that was reached.
bool Window::SetFullscreen(bool fullscreen, std::string* error) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    fullscreen_ = fullscreen;
    return true;
}

DrawableSize Window::GetDrawableSize() const {
    DrawableSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

DrawableSize Window::GetWindowSize() const {
    DrawableSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

void Window::SetVsync(bool on) {
    // Adaptive vsync first where the driver has it; a failure here is harmless.
    if (on) {
        // An interval of -1 swaps at once when a frame has missed its refresh; drivers without it
        // return an error and get plain vsync, 1.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace dg
