#pragma once

// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Sweep() {
//       while (true) {
//           Collect();
//           co_await Wait(0.3f);
//       }
//   }
//   RoutineHandle h = StartRoutine(Sweep());
//
// The first step runs inside StartRoutine, up to the first co_await. Later steps resume in
// the routine phase of the frame (after Update). Stopping a routine destroys it without
// resuming it; deactivating or destroying the owner's object stops all its routines.
// A routine may co_await another Routine, which then runs to its end first.
//
// Starting and ending routines does not touch the heap once a scene is warm: the frame of a
// member routine of a component comes from its scene's frame pool (the compiler hands the
// object to the promise's operator new), and the scheduler recycles its routine records.
// Free functions and lambdas fall back to the global heap, as do frames over 4 KiB.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace dg {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineState;  // shared by a top-level routine and the routines it awaits

// Frame storage (routine_scheduler.cpp): `owner` picks the pool of its scene; none, or an
// owner not yet on an object, means the global heap.
void* AllocateRoutineFrame(std::size_t size, const Component* owner);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Chosen for member routines of a component (const ones too) and for functions whose
        // first parameter is one. Always inlined only to keep g++ 12 from reporting this
        // operator new and the sized operator delete as a mismatched pair in -O0 builds.
        template <class... Args>
        [[gnu::always_inline]] static void* operator new(std::size_t size, const Component& owner,
                                                         Args&...) {
            return detail::AllocateRoutineFrame(size, &owner);
        }
        static void* operator new(std::size_t size) {
            return detail::AllocateRoutineFrame(size, nullptr);
        }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it (inside the awaiting one) until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await Wait(seconds): resumes on the first frame at which at least `seconds` of frame time
// have passed. The pause flag of the game does not stop it.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine. Stopping through a stale handle does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace dg
