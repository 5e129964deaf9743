#pragma once

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"

namespace dg {

// A stack of deactivated copies of one template, made up front and handed out in play, so
// nothing short-lived is created during a run. T is the component on the copies' root.
//
// Pop hands out the most recently pushed object first and activates it; Push deactivates an
// object and takes it back (its parent stays as it is: callers that moved it elsewhere attach
// it back first). An object that a deactivation itself returns to the pool (an effect
// pushing itself from OnDisable) is not stacked twice.
template <class T>
class Pool : public Component {
public:
    // Adds `count` idle copies of `templ` under this object; returns every idle object, in the
    // order Pop would hand them out.
    std::vector<T*> Create(int count, const Prefab& templ) {
        poolObjects_.reserve(poolObjects_.size() + static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            GameObject& copy = scene().Instantiate(templ);
            copy.transform().SetParent(&transform(), true);
            copy.SetActive(false);
            if (T* component = copy.GetComponent<T>()) poolObjects_.emplace_back(component);
        }
        std::vector<T*> idle;
        idle.reserve(poolObjects_.size());
        for (auto it = poolObjects_.rbegin(); it != poolObjects_.rend(); ++it) {
            if (T* ob = it->get()) idle.push_back(ob);
        }
        return idle;
    }

    // None when the pool is empty.
    T* Pop() {
        while (!poolObjects_.empty()) {
            Ref<T> top = poolObjects_.back();
            poolObjects_.pop_back();
            if (T* ob = top.get()) {  // a copy destroyed while idle is skipped
                ob->gameObject().SetActive(true);
                return ob;
            }
        }
        return nullptr;
    }

    void Push(T* ob) {
        if (!ob) return;
        ob->gameObject().SetActive(false);
        if (!poolObjects_.empty() && poolObjects_.back().get() == ob) return;
        poolObjects_.emplace_back(ob);
    }

    int IdleCount() const { return static_cast<int>(poolObjects_.size()); }

protected:
    std::vector<Ref<T>> poolObjects_;
};

}  // namespace dg
