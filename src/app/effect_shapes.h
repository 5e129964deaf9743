#pragma once

namespace dg {

class InstanceBatches;
class ParticleEffect;

// The shapes a playing effect is drawn as this frame (growing, fading spheres, discs and
// cones at its object), into `batches`. `sceneTime` (seconds) drives the flicker and spin.
void AddEffectShapes(InstanceBatches& batches, const ParticleEffect& fx, float sceneTime);

}  // namespace dg
