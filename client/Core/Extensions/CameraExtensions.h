#pragma once
// CameraExtensions: adding and removing layers of a camera's culling mask.

#include "engine/Render/Camera.h"

namespace hv {

class CameraExtensions {
 public:
  // The layer is taken modulo 32: layer 35 is bit 3. Both return the camera.
  static engine::Camera& AddCullingMask(engine::Camera& self, int layer);
  static engine::Camera& RemoveCullingMask(engine::Camera& self, int layer);
};

}  // namespace hv
