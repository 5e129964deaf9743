/*
 * Typed reads and integer changes are built on the virtual Find and Write, so a derived store
 * supplies only storage. AddInt and SpendInt pass their arithmetic to ChangeInt, which reads,
 * decides and writes; the map-backed store below holds the values.
 */
#include "platform/store/settings_store.h"

namespace dg {

int32_t SettingsStore::GetInt(std::string_view key, int32_t def) const {
    const SettingValue* value = Find(key);
    const int32_t* stored = value ? std::get_if<int32_t>(value) : nullptr;
    return stored ? *stored : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const SettingValue* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : def;
}

int32_t SettingsStore::AddInt(std::string_view key, int32_t delta, int32_t def) {
    // The dereference relies on ChangeInt returning the lambda's result, which is never empty; an
    // override must keep that.
    return *ChangeInt(key, def, [delta](int32_t current) {
        // Unsigned addition avoids signed overflow, which is undefined: 2147483647 plus 1 becomes
        // -2147483648.
        return static_cast<int32_t>(static_cast<uint32_t>(current) + static_cast<uint32_t>(delta));
    });
}

std::optional<int32_t> SettingsStore::SpendInt(std::string_view key, int32_t amount, int32_t def) {
    // A negative amount would pass the balance test and add: 3 - (-5) gives 8.
    if (amount < 0) return std::nullopt;
    return ChangeInt(key, def, [amount](int32_t current) -> std::optional<int32_t> {
        if (current < amount) return std::nullopt;
        return current - amount;
    });
}

std::optional<int32_t> SettingsStore::ChangeInt(std::string_view key, int32_t def,
                                                const IntChange& change) {
    std::optional<int32_t> next = change(GetInt(key, def));
    if (next) Write(key, *next);
    return next;
}

const SettingValue* MemorySettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    // The pointer refers into the map and dangles once the key is erased.
    return it == values_.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Write(std::string_view key, SettingValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void MemorySettingsStore::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

}  // namespace dg
