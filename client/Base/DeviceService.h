#pragma once
// DeviceService: facts about the device (OS version, the per-install device id the
// device cipher derives its keys from, installed apps) from a platform implementation.

#include "Base/ServiceLocator.h"

#include <memory>
#include <string>
#include <string_view>

namespace hv {

// What the platform answers; the phone build calls the app's device plug-in
// ("jp.co.halvern.base.DevicePlugin").
class DeviceServiceImpl {
 public:
  virtual ~DeviceServiceImpl() = default;
  // A decimal number text ("13", "6.1"): the store review compares it.
  virtual std::string GetOSVersion() = 0;
  // Must stay the same for the installation: stored settings are encrypted with it.
  virtual std::string GetUUID() = 0;
  virtual bool IsInstalled(std::string_view urlScheme, std::string_view packageName) = 0;
};

// The desktop: the OS release as major.minor, the engine's per-install identifier
// (kept outside the preferences, so deleting them keeps it), and no phone apps.
class DeviceServiceImplDesktop final : public DeviceServiceImpl {
 public:
  std::string GetOSVersion() override;
  std::string GetUUID() override;
  bool IsInstalled(std::string_view urlScheme, std::string_view packageName) override;
  // "Linux 6.1.0-18-amd64" → "6.1"; the text unchanged when it holds no number.
  static std::string VersionNumberOf(std::string_view operatingSystem);
};

class DeviceService : public Service<DeviceService> {
 public:
  DeviceService();
  explicit DeviceService(std::unique_ptr<DeviceServiceImpl> impl);

  virtual std::string GetOSVersion();
  virtual std::string GetUUID();
  bool IsInstalled(std::string_view urlScheme, std::string_view packageName);

 private:
  std::unique_ptr<DeviceServiceImpl> impl_;
};

}  // namespace hv
