#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace dg {

class Engine;

inline constexpr const char* BOOT_SCENE_NAME = "Boot";
inline constexpr const char* GAME_SCENE_NAME = "Game";

struct GameSceneOptions {
    std::filesystem::path assetDir;  // holds chapters/, units.json, ...
    // Told why the game scene could not be built (a bad asset: the loader's message, naming
    // the file and the field). The scene then stays empty; the program should stop.
    std::function<void(const std::string&)> onError;
    // The tester's spawn keys (F9, F10); off in normal play.
    bool debugKeys = false;
    // --stress: the runs keep this many mobs on the field (1 to MAX_STRESS_MOBS); 0 plays the
    // chapter.
    int stressMobs = 0;
};

// Registers the boot scene (build index 0) and the game scene (build index 1). The boot scene
// loads the game scene by name.
void RegisterGameScenes(Engine& engine, GameSceneOptions options);

}  // namespace dg
