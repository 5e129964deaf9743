#pragma once

// Everything in the math library.
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector2_int.h"
#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"
// math_io.h (stream output) is left out on purpose: include it where needed.
