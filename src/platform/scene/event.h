#pragma once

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
        auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (!l->removed && l->callback) l->callback(args...);
        }
    }

    size_t Count() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }

private:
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
