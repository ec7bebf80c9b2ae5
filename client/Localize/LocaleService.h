#pragma once
// LocaleService: the user's region ("locale") — the stored choice, else the device's
// country, kept to the supported list — and the names and alpha-3 codes of the
// Locales table.
//
//   auto* locales = hv::ServiceLocator::Get<hv::LocaleService>();
//   locales->SetLocale("JP");                 // stored as given, unchecked
//   std::string code = locales->GetLocale();  // "JP" (supported), else "US"
//
// The device is asked on every GetLocale. Main thread only.

#include "Localize/LanguageServiceImpl.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class LocaleService : public Service<LocaleService> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit LocaleService(SettingsService* settings);

  void SetImpl(std::unique_ptr<LocaleServiceImpl> impl) { impl_ = std::move(impl); }

  // LocaleSettings' list; empty when the app supplies none.
  std::vector<std::string> GetSupportedLocales() const;
  // The stored code (else the device's) when the supported list holds it exactly, else "US".
  std::string GetLocale() const;
  void SetLocale(std::string code);

  static std::string GetLocaleName(std::string_view code);
  static std::string GetLocaleCodeAlpha3(std::string_view code);
  static std::vector<std::string> GetLocaleCodes();
  static std::vector<std::string> GetLocaleCodeAlpha3s();
  static std::vector<std::string> GetLocaleNames();
  std::string GetDeviceLocaleCode() const { return impl_->GetLocaleCode(); }

 private:
  SettingsService* settings_;
  std::unique_ptr<LocaleServiceImpl> impl_;
};

}  // namespace hv
