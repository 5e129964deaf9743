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

const SettingValue* MemorySettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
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
