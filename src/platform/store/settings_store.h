#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

    // Read-modify-write in one step of the store: on disk one transaction that reads the
    // stored value, so two stores on one file (or two processes) never lose each other's
    // changes the way a value kept in memory and written back would. `def` stands for an
    // absent key (or one holding a float). AddInt wraps around the int range; it returns the
    // new value.
    int32_t AddInt(std::string_view key, int32_t delta, int32_t def = 0);
    // Takes amount off the int under key when it holds at least that much: the value left,
    // or nothing (and no change) when it holds less or amount is negative.
    std::optional<int32_t> SpendInt(std::string_view key, int32_t amount, int32_t def = 0);

protected:
    // change receives the int under key (def when there is none) and returns the value to
    // store, or nothing to leave it; ChangeInt returns what change returned. Applied to the
    // values in memory unless a store overrides it with one read-modify-write on its file.
    using IntChange = std::function<std::optional<int32_t>(int32_t current)>;
    virtual std::optional<int32_t> ChangeInt(std::string_view key, int32_t def,
                                             const IntChange& change);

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
