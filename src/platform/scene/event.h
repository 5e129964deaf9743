#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dg {

// Identifies one subscription so it can be removed later. Zero means "none".
using EventToken = uint64_t;

// A list of callbacks invoked synchronously in subscription order. A raise works on a
// snapshot of the list, so listeners may add or remove themselves (or others) while it runs:
// a listener removed during a raise is not called afterwards in that raise, one added during
// a raise is first called by the next raise.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Add(Callback callback) {
        EventToken token = ++lastToken_;
        listeners_.push_back(std::make_shared<Listener>(token, std::move(callback)));
        return token;
    }

    void Remove(EventToken token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->token == token) {
                // Flag rather than clear: the callback may be the one running right now.
                (*it)->removed = true;
                listeners_.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& l : listeners_)
            l->removed = true;
        listeners_.clear();
    }

    // Adds every current listener of `other` to this list, after the ones it already has.
    void CopyListenersFrom(const Event& other) {
        for (const auto& l : other.listeners_) {
            if (!l->removed && l->callback) Add(l->callback);
        }
    }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        // The usual handful of listeners is copied to the stack: raising an event in the
        // frame (a hit, a death) then costs no allocation.
        const size_t n = listeners_.size();
        if (n > INLINE_SNAPSHOT) {
            auto snapshot = listeners_;
            for (const auto& l : snapshot) {
                if (!l->removed && l->callback) l->callback(args...);
            }
            return;
        }
        std::array<std::shared_ptr<Listener>, INLINE_SNAPSHOT> snapshot;
        std::copy(listeners_.begin(), listeners_.end(), snapshot.begin());
        for (size_t i = 0; i < n; ++i) {
            const auto& l = snapshot[i];
            if (!l->removed && l->callback) l->callback(args...);
        }
        for (size_t i = 0; i < n; ++i)  // released first to last, as the list copy would be
            snapshot[i].reset();
    }

    size_t Count() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }

private:
    static constexpr size_t INLINE_SNAPSHOT = 8;
    struct Listener {
        Listener(EventToken t, Callback c) : token(t), callback(std::move(c)) {}
        EventToken token;
        Callback callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    EventToken lastToken_ = 0;
};

}  // namespace dg
