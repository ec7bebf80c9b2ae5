#pragma once
// DeviceVibrator: the device's vibration, as the app's native vibration plug-in and
// the platform's plain one-shot vibration offer it. The desktop has no vibrator: its
// implementation writes each request to the log. Tests install the fake.
//
//   auto plugin = engine::DeviceVibrator::Open();            // throws when unavailable
//   plugin->VibrateWithType(8);                               // the plug-in's call
//   engine::DeviceVibrator::VibrateOnce();                    // the plain vibration
//
//   auto fake = std::make_shared<engine::FakeDeviceVibrator>();
//   engine::DeviceVibrator::Install(fake);                    // Open() and VibrateOnce() use it
//
// VibrateWithType may throw (a failed plug-in call); Vibrate never does. Main thread only.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DeviceVibrator {
 public:
  virtual ~DeviceVibrator() = default;
  // The native plug-in's typed vibration ("vibrateWithType" with the kind's number).
  virtual void VibrateWithType(int typeNumber) = 0;
  // The platform's plain one-shot vibration.
  virtual void Vibrate() = 0;

  // The installed vibrator (the desktop one unless another was installed); throws
  // InvalidOperationException when the installed opener fails or gives none.
  static std::shared_ptr<DeviceVibrator> Open();
  // The plain vibration of the installed vibrator.
  static void VibrateOnce();
  // Installs what Open() returns and what VibrateOnce() uses; null restores the
  // desktop vibrator.
  static void Install(std::shared_ptr<DeviceVibrator> vibrator);
  // Replaces only how Open() obtains the plug-in (for a plug-in that cannot be had).
  static void InstallOpener(std::function<std::shared_ptr<DeviceVibrator>()> opener);
};

// Logs each request (the desktop has no vibrator).
class DesktopDeviceVibrator final : public DeviceVibrator {
 public:
  void VibrateWithType(int typeNumber) override;
  void Vibrate() override;
};

// Records each request; `failTyped` makes VibrateWithType throw.
class FakeDeviceVibrator final : public DeviceVibrator {
 public:
  std::vector<int> typed;
  int plain = 0;
  bool failTyped = false;
  void VibrateWithType(int typeNumber) override;
  void Vibrate() override { ++plain; }
};

}  // namespace engine
