#pragma once

#include <vector>

#include "content/balance.h"
#include "platform/math/vector3.h"

namespace dg {

class CameraTarget;
class MainModule;
class Prefab;
class Scene;
class Transform;

// One module placed on a craft in advance: its template and its cell, column x and row z
// (the module rests at 2·x, 0, 2·z in the craft body's frame).
struct PlacedModule {
    const Prefab* templ = nullptr;
    int x = 0;
    int z = 0;
};

struct PlayerCraft {
    MainModule* main = nullptr;
    CameraTarget* cameraTarget = nullptr;
    Transform* followPoint = nullptr;  // the camera rig's follow target
};

// The player's craft (team A): the main module with its body, the controller steered by the
// joystick, team identity, the craft-wide stat systems, the bought stats, collection and
// experience, and the camera target with its follow point. `modules` are adopted at start.
// Call inside a held-back build; the scene's services are looked up when it starts.
PlayerCraft BuildPlayerCraft(Scene& scene, const Balance& balance, Vector3 position,
                             const std::vector<PlacedModule>& modules);

// An opponent's craft (team B): it does not steer; its modules belong to the other team.
MainModule& BuildBotCraft(Scene& scene, Vector3 position, const std::vector<PlacedModule>& modules);

// A free module drifting in the water, waiting for a craft to touch it.
void PlaceFreeModule(Scene& scene, const Prefab& templ, Vector3 position, float yaw = 0.0f);

}  // namespace dg
