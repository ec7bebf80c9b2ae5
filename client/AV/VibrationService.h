#pragma once
// VibrationService: vibrates the device with a kind of vibration, unless the user
// switched vibration off (read at every call).
//
//   hv::ServiceLocator::Get<hv::VibrationService>()->Vibrate(hv::VibrationType::Selection);

#include "AV/IVibrationService.h"
#include "AV/VibrationServiceImpl.h"
#include "AV/VibrationSettingsService.h"
#include "Base/ServiceLocator.h"

#include "engine/Core/TypeName.h"

#include <memory>

namespace hv {

class VibrationService : public Service<VibrationService>, public IVibrationService {
 public:
  using Dependencies = engine::Deps<AppService<VibrationSettingsService>>;
  explicit VibrationService(VibrationSettingsService* settings);
  VibrationService(VibrationSettingsService* settings, std::unique_ptr<VibrationServiceImpl> impl)
      : settings_(settings), impl_(std::move(impl)) {}

  void Vibrate(VibrationType type) override;
  // Nothing to do on this platform.
  void SetAllowHapticsAndSystemSoundsDuringRecording(bool enabled);

 private:
  VibrationSettingsService* settings_;
  std::unique_ptr<VibrationServiceImpl> impl_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::VibrationService, "Halvern.AV.VibrationService", "VibrationService")
