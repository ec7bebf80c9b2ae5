#pragma once
// VibrationType: the kinds of device vibration the app asks for.

#include <cstdint>

namespace hv {

enum class VibrationType : int32_t {
  Normal = 0,
  Short = 1,
  ImpactLight = 2,
  ImpactMedium = 3,
  ImpactHeavy = 4,
  NotificationSuccess = 5,
  NotificationWarning = 6,
  NotificationError = 7,
  Selection = 8,
};

}  // namespace hv
