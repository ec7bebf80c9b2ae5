#pragma once
// DeviceContext: the language, region and time-zone values that get-user, sign-up and
// profile updates send, read when each request is built. BindCoreBaseServices binds
// IDeviceContextProvider to the provider that asks the language and locale services
// (the app's language and region, and the device's own) and the device (time zone):
//
//   hv::DeviceContext context = hv::ServiceLocator::Get<hv::IDeviceContextProvider>()->Gather();
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"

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

// The app language is the code of the language the app shows, the app region the
// locale service's (with its fallback for unsupported regions).
class AppDeviceContextProvider final : public IDeviceContextProvider {
 public:
  using Dependencies = engine::Deps<AppService<LanguageService>, AppService<LocaleService>>;
  AppDeviceContextProvider(LanguageService* languages, LocaleService* locales)
      : languages_(languages), locales_(locales) {}

  DeviceContext Gather() override;

 private:
  LanguageService* languages_;
  LocaleService* locales_;
};

}  // namespace hv
