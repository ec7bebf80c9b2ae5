/*
 * Routes vibration requests through two process-wide slots, an installed vibrator and an optional
 * opener. Open() asks the opener first and falls back to the installed one, while VibrateOnce()
 * goes straight to the installed one.
 */
#include "engine/Services/DeviceVibrator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace engine {

namespace {
std::function<std::shared_ptr<DeviceVibrator>()>& Opener() {
  static std::function<std::shared_ptr<DeviceVibrator>()> opener;
  return opener;
}
std::shared_ptr<DeviceVibrator>& Installed() {
  static std::shared_ptr<DeviceVibrator> installed = std::make_shared<DesktopDeviceVibrator>();
  return installed;
}
}  // namespace

std::shared_ptr<DeviceVibrator> DeviceVibrator::Open() {
  auto& opener = Opener();
  if (!opener) return Installed();
  auto vibrator = opener();
  if (!vibrator) throw InvalidOperationException("No device vibrator is available.");
  return vibrator;
}

void DeviceVibrator::VibrateOnce() { Installed()->Vibrate(); }

void DeviceVibrator::Install(std::shared_ptr<DeviceVibrator> vibrator) {
  Installed() = vibrator ? std::move(vibrator) : std::make_shared<DesktopDeviceVibrator>();
  // An opener left in place would still take precedence in Open() and hide the vibrator just
  // installed.
  Opener() = nullptr;
}

void DeviceVibrator::InstallOpener(std::function<std::shared_ptr<DeviceVibrator>()> opener) {
  Opener() = std::move(opener);
}

void DesktopDeviceVibrator::VibrateWithType(int typeNumber) { Debug::LogDebug("Vibrate: type {}", typeNumber); }
void DesktopDeviceVibrator::Vibrate() { Debug::LogDebug("Vibrate: one shot"); }

void FakeDeviceVibrator::VibrateWithType(int typeNumber) {
  // Throws before recording, so a failed request leaves no entry in typed.
  if (failTyped) throw InvalidOperationException("The vibration plug-in call failed.");
  typed.push_back(typeNumber);
}

}  // namespace engine
