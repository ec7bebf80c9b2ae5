#pragma once
// FixAspectExtensions: sizes a raw image's rectangle to its texture's aspect ratio,
// as large as fits in a given size (the avatar thumbnails). Main thread only.

#include "engine/Math/Vector3.h"
#include "engine/UI/Image.h"

namespace hv {

class FixAspectExtensions {
 public:
  // Fits into the image's own current size.
  static void FixAspect(engine::RawImage& image);
  // Fits into originalSize (x and y used), whatever the rectangle's anchors. Does
  // nothing without a texture.
  static void FixAspect(engine::RawImage& image, engine::Vector3 originalSize);
  // Makes the rectangle fill its anchors, then fits it.
  static void FixAspectForStretch(engine::RawImage& image);
};

}  // namespace hv
