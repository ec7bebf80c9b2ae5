#pragma once
// LanguageServiceImpl and LocaleServiceImpl: where the device's language and country
// come from. The desktop build reads them from the engine's DeviceInfo (the process
// locale); the editor forms give fixed answers and serve tests.

#include <string>

namespace hv {

class LanguageServiceImpl {
 public:
  virtual ~LanguageServiceImpl() = default;
  // One of the app's language codes ("ja", "zh-Hant") when the device's language
  // has one; anything else is not recognised by LanguageService.
  virtual std::string GetLanguageCode() = 0;
};

class LocaleServiceImpl {
 public:
  virtual ~LocaleServiceImpl() = default;
  // An upper-case ISO 3166-1 alpha-2 code when the device names a country.
  virtual std::string GetLocaleCode() = 0;
};

// "ja_JP" → "ja"; Chinese by script from the country ("zh_TW" → "zh-Hant", other
// Chinese → "zh-Hans"), Spanish as "es-MX", Brazilian Portuguese as "pt-BR".
class LanguageServiceImplDesktop final : public LanguageServiceImpl {
 public:
  std::string GetLanguageCode() override;
  static std::string ToLanguageCode(const std::string& language, const std::string& country);
};

class LocaleServiceImplDesktop final : public LocaleServiceImpl {
 public:
  std::string GetLocaleCode() override;
};

class LanguageServiceImplEditor final : public LanguageServiceImpl {
 public:
  std::string GetLanguageCode() override { return "en"; }
};

class LocaleServiceImplEditor final : public LocaleServiceImpl {
 public:
  std::string GetLocaleCode() override { return "EN"; }
};

}  // namespace hv
