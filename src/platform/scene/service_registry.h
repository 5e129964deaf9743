#pragma once

#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/object.h"

namespace dg {

// The scene's services: at most one object per type that the rest of the scene finds by that
// type. A service registers when it wakes and leaves when it is destroyed; the registry lives
// and dies with its scene, so two scenes (or two engines in one process) never see each
// other's. A service destroyed without leaving reads as none.
//
// The type is the key, not the object's class: a component may also register under an
// interface it fills (a lower folder asks for the interface, a higher one provides it).
class ServiceRegistry {
public:
    // Makes `service` the scene's T and returns the one it displaced (none: nullptr).
    // `owner` is the object (usually `service` itself) whose life the registration follows.
    template <class T>
    T* Replace(T& service, Object& owner) {
        Entry* e = Find(typeid(T));
        T* previous = e ? static_cast<T*>(Live(*e)) : nullptr;
        if (e) {
            e->owner = Ref<Object>(&owner);
            e->service = &service;
        } else {
            entries_.push_back({typeid(T), Ref<Object>(&owner), &service});
        }
        return previous == &service ? nullptr : previous;
    }
    template <class T>
    T* Replace(T& service) {
        return Replace<T>(service, service);
    }

    // Makes `service` the scene's T only while there is none; true when it took the place.
    template <class T>
    bool Offer(T& service, Object& owner) {
        if (Get<T>()) return Get<T>() == &service;
        Replace<T>(service, owner);
        return true;
    }
    template <class T>
    bool Offer(T& service) {
        return Offer<T>(service, service);
    }

    // Forgets `service` when it is the scene's T; another T stays registered.
    template <class T>
    void Remove(const T& service) {
        if (Entry* e = Find(typeid(T)); e && e->service == &service) {
            e->owner.reset();
            e->service = nullptr;
        }
    }

    template <class T>
    T* Get() const {
        const Entry* e = Find(typeid(T));
        return e ? static_cast<T*>(Live(*e)) : nullptr;
    }

private:
    struct Entry {
        std::type_index type;
        Ref<Object> owner;
        void* service = nullptr;
    };

    Entry* Find(std::type_index type) {
        for (Entry& e : entries_)
            if (e.type == type) return &e;
        return nullptr;
    }
    const Entry* Find(std::type_index type) const {
        for (const Entry& e : entries_)
            if (e.type == type) return &e;
        return nullptr;
    }
    static void* Live(const Entry& e) { return e.owner ? e.service : nullptr; }

    std::vector<Entry> entries_;  // a dozen at most: a linear search beats a hash
};

}  // namespace dg
