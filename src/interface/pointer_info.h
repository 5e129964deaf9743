#pragma once

#include "platform/scene/object.h"

namespace dg {

class Pointer;
class PointerUI;

// One tracked craft and its arrow.
struct PointerInfo {
    Ref<Pointer> pointerObject;
    Ref<PointerUI> pointerUI;
};

}  // namespace dg
