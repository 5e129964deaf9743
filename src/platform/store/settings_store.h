#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace dg {

// A stored setting keeps the type it was written with.
using SettingValue = std::variant<int32_t, float>;

// Key -> int or float, with a has-key test. Reading a key with the other type's getter
// (GetInt on a float key, GetFloat on an int key) returns the default, as if the key were
// absent for that type; HasKey is true for either type. Nothing here throws into the game.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

    void SetInt(std::string_view key, int32_t value) { Write(key, value); }
    void SetFloat(std::string_view key, float value) { Write(key, value); }
    void DeleteKey(std::string_view key) { Erase(key); }
    void DeleteAll() { EraseAll(); }

protected:
    // The value stored under key, or null.
    virtual const SettingValue* Find(std::string_view key) const = 0;
    virtual void Write(std::string_view key, SettingValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
};

// The map every store keeps in memory; on its own it is the store for tests.
class MemorySettingsStore : public SettingsStore {
public:
    using Map = std::map<std::string, SettingValue, std::less<>>;

    const Map& Values() const { return values_; }

protected:
    const SettingValue* Find(std::string_view key) const override;
    void Write(std::string_view key, SettingValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override { values_.clear(); }

private:
    Map values_;
};

}  // namespace dg
