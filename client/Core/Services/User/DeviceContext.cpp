/*
 * Gathers a fresh snapshot of the language, region and time zone on each call, from the two
 * services and the device. Nothing is cached, so a changed setting is in the next request.
 */
#include "Core/Services/User/DeviceContext.h"

#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"

#include "engine/App/DeviceInfo.h"

namespace hv {

DeviceContext AppDeviceContextProvider::Gather() {
  auto& device = engine::DeviceInfo::Instance();
  LanguageService* languages = languages_;
  LocaleService* locales = locales_;
  DeviceContext context;
  context.timeZoneOffsetHours = device.timeZoneWholeHourOffset();
  context.deviceLanguage = languages->GetDeviceLanguageCode();
  context.deviceRegion = locales->GetDeviceLocaleCode();
  context.appLanguage = LanguageService::GetLanguageCode(languages->GetLanguage());
  context.appRegion = locales->GetLocale();
  context.timeZoneId = device.timeZoneId();
  return context;
}

}  // namespace hv
