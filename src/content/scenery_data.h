#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/math/color.h"

namespace dg {

// What stands on the planet under the sea in one background.
enum class SceneryProps : uint8_t { None, Rocks, Ice, Buoys, Reeds };

// One background set: sky and fog, the sea's colours, the props and the storm's lightning.
struct BackgroundLook {
    std::string name;
    Color sky{};
    Color seaDeep{};
    Color seaCrest{};
    SceneryProps props = SceneryProps::None;
    bool lightning = false;
};

// assets/scenery.json: the backgrounds by level (at least five: levels 0 to 4 each have
// their own), the water tiles and the planet.
struct SceneryData {
    static constexpr size_t MIN_BACKGROUNDS = 5;

    std::vector<BackgroundLook> backgrounds;
    float waterTile = 60.0f;      // side of one water tile, world units
    float planetRadius = 180.0f;  // the planet's props roll over the sea with this curvature
    int32_t planetProps = 400;    // props on the planet in each background
};

inline constexpr const char* SCENERY_FILE = "scenery.json";
inline constexpr const char* NICKNAMES_FILE = "nicknames.json";

SceneryData ReadScenery(const AssetReader& root);
Result<SceneryData> LoadScenery(const std::filesystem::path& file);

// assets/nicknames.json: the made-up handles on the opponents' name plates; each 1 to 16
// printable ASCII characters, at least one.
std::vector<std::string> ReadNicknames(const AssetReader& root);
Result<std::vector<std::string>> LoadNicknames(const std::filesystem::path& file);

}  // namespace dg
