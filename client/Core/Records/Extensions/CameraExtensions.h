#pragma once
// CameraExtensions: the UI camera, and adding and removing layers of a camera's
// culling mask.

#include "engine/Render/Camera.h"

namespace hv {

class CameraExtensions {
 public:
  // The world camera of the UI root's canvas; none without a UI root, an active
  // canvas under it or a camera assigned to that canvas.
  static engine::Camera* FindUICamera();
  // The layer is taken modulo 32: layer 35 is bit 3. Both return the camera.
  static engine::Camera& AddCullingMask(engine::Camera& self, int layer);
  static engine::Camera& RemoveCullingMask(engine::Camera& self, int layer);
};

}  // namespace hv
