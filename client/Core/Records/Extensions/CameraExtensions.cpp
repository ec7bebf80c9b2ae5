/*
 * Looks up the UI camera through the root canvas and edits culling masks one layer bit at a time,
 * leaving the other bits alone.
 */
#include "Core/Records/Extensions/CameraExtensions.h"

#include "Core/Records/Extensions/CanvasExtensions.h"

#include <cstdint>

namespace hv {

namespace {
// Shifting by 32 or more is undefined, hence the & 31; the unsigned shift also lets layer 31 reach
// the top bit.
int32_t Bit(int layer) { return static_cast<int32_t>(uint32_t{1} << (static_cast<uint32_t>(layer) & 31u)); }
}  // namespace

engine::Camera* CameraExtensions::FindUICamera() {
  engine::Canvas* canvas = CanvasExtensions::FindRootCanvas();
  return canvas != nullptr ? canvas->worldCamera() : nullptr;
}

engine::Camera& CameraExtensions::AddCullingMask(engine::Camera& self, int layer) {
  self.SetCullingMask(self.cullingMask() | Bit(layer));
  return self;
}

engine::Camera& CameraExtensions::RemoveCullingMask(engine::Camera& self, int layer) {
  self.SetCullingMask(self.cullingMask() & ~Bit(layer));
  return self;
}

}  // namespace hv
