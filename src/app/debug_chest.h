#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace dg {

class ChestPrefabs;
class Engine;

// A debug aid for looking at the luck wheel without playing up to a mini-boss: with the
// environment variable DRIFTGRID_DEBUG_CHEST_AT=SECONDS set, a chest appears six units ahead
// of the player's craft once that much game time has passed. Off when the variable is unset;
// a value that is no positive number is named in a warning and ignored.
class DebugChest {
public:
    DebugChest(Engine& engine, const std::filesystem::path& assetDir);
    ~DebugChest();
    DebugChest(const DebugChest&) = delete;
    DebugChest& operator=(const DebugChest&) = delete;

    // Call once a frame with the game time so far.
    void Update(double gameTime);

private:
    Engine& engine_;
    std::optional<double> at_;
    std::unique_ptr<ChestPrefabs> prefabs_;
};

}  // namespace dg
