#pragma once
// DeviceServiceImplFake: a scriptable device for tests, recording the install look-ups.

#include "Base/DeviceService.h"

#include <string>
#include <utility>
#include <vector>

namespace hv {

class DeviceServiceImplFake final : public DeviceServiceImpl {
 public:
  std::string osVersion = "13";
  std::string uuid = "00000000-0000-4000-8000-000000000000";
  std::vector<std::string> installedPackages;
  std::vector<std::pair<std::string, std::string>> installQueries;  // (url scheme, package)

  std::string GetOSVersion() override { return osVersion; }
  std::string GetUUID() override { return uuid; }
  bool IsInstalled(std::string_view urlScheme, std::string_view packageName) override {
    installQueries.emplace_back(std::string(urlScheme), std::string(packageName));
    for (const auto& p : installedPackages) {
      if (p == packageName) return true;
    }
    return false;
  }
};

}  // namespace hv
