#pragma once

#include <memory>
#include <type_traits>

namespace dg {

// Shared between an object and every Ref to it. The object clears `alive` when its
// destruction takes effect, so a Ref can tell a dead object without touching it.
struct LifeToken {
    bool alive = true;
};

// Base of everything the scene owns and a Ref can point at (game objects, components).
class Scene;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (token_) token_->alive = false;
    }

    // Made by the first Ref to the object: most of a pool's copies (and most components)
    // are never referred to, and a token is a heap block of its own. Refs are made on the
    // main thread only (jobs write poses, they take no Refs).
    const std::shared_ptr<LifeToken>& Token() const {
        if (!token_) {
            token_ = std::make_shared<LifeToken>();
            token_->alive = alive_;
        }
        return token_;
    }
    // Read from the object itself: the hooks and contacts ask it of every component they
    // call, and the token lives in its own allocation.
    bool IsAlive() const { return alive_; }

protected:
    friend class Scene;
    void MarkDead() {
        alive_ = false;
        if (token_) token_->alive = false;
    }

private:
    mutable std::shared_ptr<LifeToken> token_;
    bool alive_ = true;
};

// A non-owning reference that tests false once its object has been destroyed (at the end of
// the frame in which Destroy was called). Never dereferences a dead object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}
    Ref(T& p) : ptr_(&p), token_(p.Token()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
        : ptr_(other.get()), token_(other.get() ? other.get()->Token() : nullptr) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace dg
