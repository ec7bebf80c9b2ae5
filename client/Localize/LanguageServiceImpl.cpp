/*
 * Turns the device's language and country, as DeviceInfo reports them, into the codes that the
 * Languages table uses.
 */
#include "Localize/LanguageServiceImpl.h"

#include "engine/App/DeviceInfo.h"

namespace hv {

std::string LanguageServiceImplDesktop::GetLanguageCode() {
  auto& device = engine::DeviceInfo::Instance();
  return ToLanguageCode(device.language(), device.country());
}

std::string LanguageServiceImplDesktop::ToLanguageCode(const std::string& language, const std::string& country) {
  if (language == "zh") return country == "TW" || country == "HK" || country == "MO" ? "zh-Hant" : "zh-Hans";
  if (language == "es") return "es-MX";
  if (language == "pt" && country == "BR") return "pt-BR";
  // Passed through unchanged: "pt" with "PT" stays "pt", which matches no row, so LanguageService
  // falls back to ENGLISH.
  return language;
}

std::string LocaleServiceImplDesktop::GetLocaleCode() { return engine::DeviceInfo::Instance().country(); }

}  // namespace hv
