#pragma once
// IVoicePermissions: the platform's runtime permissions by name, as voice chat asks for
// them. A request is answered once through its callback (granted, denied or
// dismissed). The desktop has no runtime permissions: DesktopVoicePermissions holds
// every one as granted.
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <functional>
#include <string>

namespace hv {

enum class PermissionAnswer { Granted, Denied, Dismissed };

class IVoicePermissions : public virtual IServiceBase {
 public:
  static constexpr const char* RecordAudio = "android.permission.RECORD_AUDIO";
  // A headset's microphone needs it on platforms that ask for it.
  static constexpr const char* BluetoothConnect = "android.permission.BLUETOOTH_CONNECT";

  virtual bool HasPermission(const std::string& permission) const = 0;
  virtual void RequestPermission(std::string permission, std::function<void(PermissionAnswer)> answered) = 0;
};

class DesktopVoicePermissions : public Service<DesktopVoicePermissions>, public IVoicePermissions {
 public:
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(std::string, std::function<void(PermissionAnswer)> answered) override {
    answered(PermissionAnswer::Granted);
  }
};

}  // namespace hv
