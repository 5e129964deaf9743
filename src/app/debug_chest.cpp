/*
 * Spawns a single chest ahead of the player at a game time read from the environment. The
 * constructor validates the value and loads the prefabs, and sets at_ only when both worked;
 * Update does nothing without it.
 */
#include "app/debug_chest.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string>

#include "content/chest_prefabs.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "ship/player_controller.h"

namespace dg {

namespace {

constexpr const char* VARIABLE = "DRIFTGRID_DEBUG_CHEST_AT";
constexpr float AHEAD = 6.0f;

}  // namespace

DebugChest::DebugChest(Engine& engine, const std::filesystem::path& assetDir) : engine_(engine) {
    const char* value = std::getenv(VARIABLE);
    if (!value) return;
    char* end = nullptr;
    const double seconds = std::strtod(value, &end);
    // Rejects text with no number, trailing text such as "30s", and, through the negated range
    // test, NaN.
    if (end == value || *end != '\0' || !(seconds > 0.0 && seconds < 1e7)) {
        engine.log().Warning(fmt::format(
            "{}: '{}' is no positive number of seconds; no debug chest", VARIABLE, value));
        return;
    }
    Result<ChestBalance> balance = LoadChestBalance(assetDir / CHESTS_FILE);
    if (!balance) {
        engine.log().Warning(
            fmt::format("{}: {}; no debug chest", VARIABLE, balance.Error().Message()));
        return;
    }
    prefabs_ = std::make_unique<ChestPrefabs>(balance.Value());
    at_ = seconds;
}

// Defined here, where ChestPrefabs is complete, as unique_ptr needs that to delete it.
DebugChest::~DebugChest() = default;

void DebugChest::Update(double gameTime) {
    if (!at_ || gameTime < *at_) return;
    Scene* scene = engine_.ActiveScene();
    const PlayerController* player = scene ? scene->FindObjectOfType<PlayerController>() : nullptr;
    if (!player) return;  // not yet: the game scene has still to load
    // Cleared only once a player exists, so earlier calls retry and later ones spawn nothing.
    at_.reset();
    // The offset is along world z, whichever way the craft faces.
    scene->Instantiate(prefabs_->ChestTemplate(),
                       player->transform().Position() + Vector3{0.0f, 0.0f, AHEAD});
}

}  // namespace dg
