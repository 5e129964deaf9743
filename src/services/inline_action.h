#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace dg {

// A callback without arguments, its capture held inside it and never on the heap: motions
// start and end every frame (pickups gliding home), and std::function puts any capture
// holding a Ref on the heap. Move-only; a capture too big for it does not compile.
class InlineAction {
public:
    static constexpr std::size_t CAPACITY = 64;

    InlineAction() = default;
    InlineAction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineAction> &&
             std::is_invocable_r_v<void, std::decay_t<F>&>) InlineAction(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= CAPACITY, "capture too big for an InlineAction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        static_assert(std::is_nothrow_move_constructible_v<Fn>);
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        ops_ = &OPS<Fn>;
    }
    InlineAction(InlineAction&& other) noexcept { Take(other); }
    InlineAction& operator=(InlineAction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineAction(const InlineAction&) = delete;
    InlineAction& operator=(const InlineAction&) = delete;
    ~InlineAction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() {
        if (ops_) ops_->call(storage_);
    }

private:
    struct Ops {
        void (*call)(void* self);
        void (*relocate)(void* from, void* to);  // moves into `to`, then destroys `from`
        void (*destroy)(void* self);
    };
    template <class Fn>
    static constexpr Ops OPS{
        [](void* self) { (*static_cast<Fn*>(self))(); },
        [](void* from, void* to) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* self) { static_cast<Fn*>(self)->~Fn(); },
    };

    void Take(InlineAction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->relocate(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) std::byte storage_[CAPACITY];
    const Ops* ops_ = nullptr;
};

}  // namespace dg
