/*
 * Collects water tiles in FixedUpdate and uses them up in LateUpdate. Several physics steps can
 * fall in one frame, so the list gathers across them and is cleared only after a tile is chosen.
 */
#include "scenery/water_move_system.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenery/water_part.h"

namespace dg {

void WaterMoveSystem::FixedUpdate() {
    scene().physics().OverlapSphere(transform().Position(), radius, mask, hits_);
    for (Collider* hit : hits_) {
        if (hit) Stay(*hit);
    }
}

void WaterMoveSystem::Stay(Collider& other) {
    WaterPart* part = other.gameObject().GetComponent<WaterPart>();
    // A tile found again by a later step of the same frame is not listed twice.
    if (!part || std::find(waterParts_.begin(), waterParts_.end(), part) != waterParts_.end())
        return;
    waterParts_.push_back(part);
}

void WaterMoveSystem::LateUpdate() {
    if (waterParts_.empty()) return;
    WaterPart* best = nullptr;
    for (WaterPart* part : waterParts_) {
        // The strict comparison keeps the tile found first when two have equally many sides.
        if (!best || part->sides.size() > best->sides.size()) best = part;
    }
    best->CheckCenter();
    waterParts_.clear();
}

}  // namespace dg
