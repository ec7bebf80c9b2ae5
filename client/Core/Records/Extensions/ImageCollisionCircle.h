#pragma once
// ImageCollisionCircle: a UI image that takes touches only inside the circle
// inscribed in its rectangle (round buttons). Main thread only.

#include "engine/UI/Image.h"

namespace hv {

class ImageCollisionCircle : public engine::Image {
 public:
  ImageCollisionCircle() = default;
  ImageCollisionCircle(const ImageCollisionCircle& other) = default;
  HV_CLONEABLE(ImageCollisionCircle)

  // Hit when the point, in the rectangle's pivot space, lies closer to the pivot
  // than half the smaller side.
  bool HitTest(engine::Vector2 screenPoint) const override;
};

}  // namespace hv
