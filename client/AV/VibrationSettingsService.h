#pragma once
// VibrationSettingsService: the user's vibration switch in the preference store
// ("halvern_av_vibration": exactly 1, or nothing stored, is on).

#include "Base/ServiceLocator.h"

#include "engine/Core/TypeName.h"

namespace hv {

class VibrationSettingsService : public Service<VibrationSettingsService> {
 public:
  struct Key {
    static constexpr const char* Vibration = "halvern_av_vibration";
  };
  bool IsVibrationEnabled();
  void SetVibrationEnabled(bool enabled);
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::VibrationSettingsService, "Halvern.AV.VibrationSettingsService", "VibrationSettingsService")
