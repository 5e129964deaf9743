#pragma once

namespace dg {

class Engine;

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kGameSceneName = "Game";

// Registers the boot scene (build index 0) and the game scene (build index 1). The boot scene
// loads the game scene by name.
void RegisterGameScenes(Engine& engine);

}  // namespace dg
