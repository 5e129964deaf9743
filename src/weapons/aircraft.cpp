/*
 * Turns the aircraft toward its target on every update through FaceTarget.
 */
#include "weapons/aircraft.h"

#include "weapons/guard.h"

namespace dg {

void Aircraft::Update() {
    FaceTarget(transform(), target_.get());
}

}  // namespace dg
