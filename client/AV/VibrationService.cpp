/*
 * A vibration request first reads the user's switch, then goes to the platform implementation,
 * which tries the plug-in and falls back to a plain vibration.
 */
#include "AV/VibrationService.h"

#include "AV/VibrationSettingsService.h"

#include "engine/Storage/Preferences.h"

namespace hv {

/* PLATFORM */

VibrationServiceImplAndroid::VibrationServiceImplAndroid() {
  try {
    pluginClass_ = engine::DeviceVibrator::Open();
  } catch (...) {
    pluginClass_ = nullptr;  // no plug-in: plain vibration from now on
  }
}

void VibrationServiceImplAndroid::PlainVibrate() { engine::DeviceVibrator::VibrateOnce(); }

void VibrationServiceImplAndroid::Vibrate(VibrationType type) {
  if (!pluginClass_) {
    PlainVibrate();
    return;
  }
  try {
    // The plug-in receives the enum's number, e.g. 8 for Selection, so renumbering VibrationType
    // changes what is asked of it.
    pluginClass_->VibrateWithType(static_cast<int>(type));
  } catch (...) {
    // The kind is lost here, and the plug-in is kept, so the next call tries it again.
    PlainVibrate();
  }
}

/* SETTINGS */

bool VibrationSettingsService::IsVibrationEnabled() {
  // A stored 2 would read as off, since only 1 counts as on.
  return engine::Preferences::Default().GetInt(Key::Vibration, 1) == 1;
}

void VibrationSettingsService::SetVibrationEnabled(bool enabled) {
  engine::Preferences::Default().SetInt(Key::Vibration, enabled ? 1 : 0);
}

/* SERVICE */

VibrationService::VibrationService(VibrationSettingsService* settings)
    : settings_(settings), impl_(std::make_unique<VibrationServiceImplAndroid>()) {}

void VibrationService::Vibrate(VibrationType type) {
  if (!settings_->IsVibrationEnabled()) return;
  // Null is possible only through the constructor that takes an implementation.
  if (impl_) {
    impl_->Vibrate(type);
  } else {
    VibrationServiceImplAndroid::PlainVibrate();
  }
}

void VibrationService::SetAllowHapticsAndSystemSoundsDuringRecording(bool) {}

}  // namespace hv
