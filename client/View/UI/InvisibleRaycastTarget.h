#pragma once
// InvisibleRaycastTarget: a UI graphic that draws nothing but takes touches over its
// rectangle, for tap areas without an image. Main thread only.

#include "engine/UI/Graphic.h"

namespace hv {

class InvisibleRaycastTarget : public engine::Graphic {
 public:
  InvisibleRaycastTarget() = default;
  InvisibleRaycastTarget(const InvisibleRaycastTarget& other) = default;
  HV_CLONEABLE(InvisibleRaycastTarget)
};

}  // namespace hv
