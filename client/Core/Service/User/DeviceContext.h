#pragma once
// DeviceContext: the language, region and time-zone values that get-user and sign-up
// send. BindCoreServices binds IDeviceContextProvider to the provider that reads them
// from the device, until the language and locale services answer with the app's
// chosen language and region:
//
//   hv::DeviceContext context = hv::ServiceLocator::Get<hv::IDeviceContextProvider>()->Gather();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <string>

namespace hv {

struct DeviceContext {
  int timeZoneOffsetHours = 0;  // whole hours, the fraction dropped toward zero
  std::string deviceLanguage;
  std::string deviceRegion;
  std::string appLanguage;
  std::string appRegion;
  std::string timeZoneId;
};

class IDeviceContextProvider : public virtual IServiceBase {
 public:
  // Gathered in the order the server expects them: offset, device language and
  // country, app language and region, zone id.
  virtual DeviceContext Gather() = 0;
};

// App language and region are the device's own until the language services exist.
class DeviceBackedContextProvider final : public IDeviceContextProvider {
 public:
  DeviceContext Gather() override;
};

}  // namespace hv
