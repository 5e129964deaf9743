/*
 * Holds a block's per-row arrays and passes changes on to the physics world. A row's entry in
 * slots_ tells whether it is registered, and only registered rows report their moves. Once world_
 * is null, centres and radii can still be written but Enable fails.
 */
#include "platform/physics/trigger_rows.h"

#include <algorithm>
#include <cstdio>

#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"

namespace dg {

namespace {
int CheckedLayer(int layer) {
    if (layer >= 0 && layer < PhysicsSettings::LAYER_COUNT) return layer;
    std::fprintf(stderr, "TriggerRows: layer %d is not a layer (0..%d); using 0\n", layer,
                 PhysicsSettings::LAYER_COUNT - 1);
    return 0;
}
}  // namespace

TriggerRows::TriggerRows(PhysicsWorld& world, int layer, uint32_t capacity,
                         TriggerRowsListener* listener, uint8_t phases)
    : world_(&world),
      layer_(CheckedLayer(layer)),
      listener_(listener),
      phases_(static_cast<uint8_t>(phases & AllRowPhases)),
      centers_(capacity),
      radii_(capacity, 0.0f),
      slots_(capacity, -1),
      stamps_(capacity, 0) {
    // Done in the body, after the arrays are sized, so the world receives a complete block.
    world.AddBlock(*this);
}

TriggerRows::~TriggerRows() {
    if (world_) world_->RemoveBlock(*this);
}

void TriggerRows::NoteRowsChanged() {
    // With no row enabled, queries have nothing to read again.
    if (world_ && enabled_ > 0) world_->NoteRowsChanged();
}

bool TriggerRows::SetCenter(uint32_t row, Vector3 center) {
    if (row >= Capacity()) return false;
    centers_[row] = center;
    // A disabled row only stores the value.
    if (world_ && slots_[row] >= 0) world_->NoteRowMoved(*this, row);
    return true;
}

bool TriggerRows::SetRadius(uint32_t row, float radius) {
    if (row >= Capacity()) return false;
    radii_[row] = radius;
    if (world_ && slots_[row] >= 0) world_->NoteRowMoved(*this, row);
    return true;
}

bool TriggerRows::Enable(uint32_t row) {
    if (row >= Capacity() || !world_) return false;
    // The slot check keeps an enabled row from being registered twice.
    if (slots_[row] < 0) world_->Register(*this, row);
    return true;
}

bool TriggerRows::Disable(uint32_t row) {
    if (row >= Capacity()) return false;
    if (world_ && slots_[row] >= 0) world_->Unregister(*this, row);
    return true;
}

}  // namespace dg
