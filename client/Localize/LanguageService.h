#pragma once
// LanguageService: the app language — the stored choice, else the device's language,
// kept to the supported list — and the names and codes of the 21 languages.
//
//   auto* languages = hv::ServiceLocator::Get<hv::LanguageService>();
//   languages->SetLanguage(hv::LanguageType::KOREAN);     // stored; texts change at the next load
//   hv::LanguageType now = languages->GetLanguage();       // KOREAN (it is supported)
//
// The device is asked on every GetLanguage. Main thread only.

#include "Localize/LanguageServiceImpl.h"
#include "Localize/LanguageType.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class LanguageService : public Service<LanguageService> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit LanguageService(SettingsService* settings);

  void SetImpl(std::unique_ptr<LanguageServiceImpl> impl) { impl_ = std::move(impl); }

  // LanguageSettings' list; empty when the app supplies none.
  std::vector<LanguageType> GetSupportedLanguages() const;
  // The stored code (else the device's) as a language when it is supported, else ENGLISH.
  LanguageType GetLanguage() const;
  // Stores the code of `type` ("en" for a value outside the table).
  void SetLanguage(LanguageType type);

  static std::string GetLanguageCode(LanguageType type);
  // Exact match of the code; ENGLISH when none.
  static LanguageType GetLanguageType(std::string_view code);
  static std::string GetLanguageName(LanguageType type);
  static std::string GetLanguageNameInEnglish(LanguageType type);
  std::string GetDeviceLanguageCode() const { return impl_->GetLanguageCode(); }
  LanguageType GetDeviceLanguageType() const { return GetLanguageType(GetDeviceLanguageCode()); }

 private:
  SettingsService* settings_;
  std::unique_ptr<LanguageServiceImpl> impl_;
};

}  // namespace hv
