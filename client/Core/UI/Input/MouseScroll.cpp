/*
 * Samples the wheel once per frame into a value that lasts for that frame only.
 */
#include "Core/UI/Input/MouseScroll.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"

#include <cmath>

namespace hv {

void MouseScroll::OnUpdate() {
  deltaValue_ = 0.f;
  const float axis = engine::Input::GetAxis("Mouse ScrollWheel");
  // With the default settings, an axis of 0.1 in a frame of 0.02 s gives 0.002.
  if (std::fabs(axis) > deadZone) deltaValue_ = axis * static_cast<float>(engine::Time::deltaTime()) * sensitivity;
}

}  // namespace hv
