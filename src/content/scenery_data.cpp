/*
 * Turns the scenery and nickname files into plain structs and strings, checking ranges as it goes,
 * so that the code building the scene can use the values as they are. Each loader hands its reader
 * function to LoadAsset, which supplies the root of the file; the readers walk down from there and
 * report a bad value on the row or list it belongs to.
 */
#include "content/scenery_data.h"

#include <algorithm>

#include "platform/assets/asset_ranges.h"

namespace dg {

namespace {

BackgroundLook ReadBackground(const AssetReader& row) {
    BackgroundLook look;
    look.name = row.ReadString("name");
    look.sky = row.ReadColor("sky");
    look.seaDeep = row.ReadColor("seaDeep");
    look.seaCrest = row.ReadColor("seaCrest");
    // Only lightning passes a fallback; a background without props has to say "none".
    look.props = row.ReadEnum<SceneryProps>("props", {{"none", SceneryProps::None},
                                                      {"rocks", SceneryProps::Rocks},
                                                      {"ice", SceneryProps::Ice},
                                                      {"buoys", SceneryProps::Buoys},
                                                      {"reeds", SceneryProps::Reeds}});
    look.lightning = row.ReadBool("lightning", false);
    return look;
}

}  // namespace

// Backgrounds keep the file's order, which is what ties each to its level.
SceneryData ReadScenery(const AssetReader& root) {
    SceneryData data;
    const AssetReader list = root.ReadArray("backgrounds");
    for (size_t i = 0; i < list.Size(); ++i)
        data.backgrounds.push_back(ReadBackground(list.At(i)));
    // The message spells out the 5 itself, so change it together with MIN_BACKGROUNDS.
    if (data.backgrounds.size() < SceneryData::MIN_BACKGROUNDS)
        list.Fail("needs at least 5 backgrounds, one for each of the levels 0 to 4");
    if (data.backgrounds.size() > 100) list.Fail("at most 100 backgrounds");
    const AssetReader water = root.ReadObject("water");
    data.waterTile = ReadFloatIn(water, "tileSize", {10.0f, 1000.0f});
    const AssetReader planet = root.ReadObject("planet");
    // The planet's turning speed is divided by this radius, so the range must stay clear of zero.
    data.planetRadius = ReadFloatIn(planet, "radius", {50.0f, 10000.0f});
    // Counted per background, not in total: 100 backgrounds of 2000 props would make 200,000
    // objects.
    data.planetProps = ReadIntIn(planet, "props", {0, 2000});
    return data;
}

Result<SceneryData> LoadScenery(const std::filesystem::path& file) {
    return LoadAsset(file, ReadScenery);
}

std::vector<std::string> ReadNicknames(const AssetReader& root) {
    const AssetReader list = root.ReadArray("names");
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Size(); ++i) {
        const AssetReader item = list.At(i);
        std::string name = item.AsString();
        // Drawn in the world's font on a small plate: short, and nothing it cannot draw.
        const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
            // Space (0x20) passes and DEL (0x7f) does not. An accented letter in UTF-8 fails, as
            // each of its bytes is 0x80 or more.
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
        });
        if (name.empty() || name.size() > 16 || !printable)
            item.Fail("a name must be 1 to 16 printable ASCII characters");
        names.push_back(std::move(name));
    }
    if (names.empty()) list.Fail("needs at least one name");
    return names;
}

Result<std::vector<std::string>> LoadNicknames(const std::filesystem::path& file) {
    return LoadAsset(file, ReadNicknames);
}

}  // namespace dg
