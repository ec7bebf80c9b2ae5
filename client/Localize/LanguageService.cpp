/*
 * Resolves the app language from the stored code or the device's and keeps it to the supplied
 * list, with ENGLISH as the fallback at each step. Codes and names come from the Languages table.
 */
#include "Localize/LanguageService.h"

#include "Localize/LocalizeSettings.h"

#include "Base/Settings/SettingsService.h"

#include <algorithm>

namespace hv {

LanguageService::LanguageService(SettingsService* settings)
    : settings_(settings), impl_(std::make_unique<LanguageServiceImplDesktop>()) {}

std::vector<LanguageType> LanguageService::GetSupportedLanguages() const {
  const auto& settings = LanguageSettings::Supplied();
  return settings ? settings->SupportedLanguagues : std::vector<LanguageType>{};
}

LanguageType LanguageService::GetLanguage() const {
  // The device code is an argument, so it is fetched even when a stored code makes it irrelevant.
  const std::string code =
      settings_->GetString(SettingsKey::Language, impl_->GetLanguageCode());
  const LanguageType type = GetLanguageType(code);
  const auto supported = GetSupportedLanguages();
  // A stored "fr" gives ENGLISH if FRENCH is not in the list. The stored code is left as it is.
  return std::find(supported.begin(), supported.end(), type) != supported.end() ? type : Languages::DefaultLanguage;
}

void LanguageService::SetLanguage(LanguageType type) {
  settings_->SetString(SettingsKey::Language, GetLanguageCode(type));
}

std::string LanguageService::GetLanguageCode(LanguageType type) { return std::string(Languages::GetCode(type)); }

LanguageType LanguageService::GetLanguageType(std::string_view code) {
  auto row = Languages::FindByCode(code);
  return row ? row->type : Languages::DefaultLanguage;
}

std::string LanguageService::GetLanguageName(LanguageType type) {
  auto row = Languages::Find(type);
  // The inner Find needs no check, since DefaultLanguage is a row of the table.
  return std::string(row ? row->nativeName : Languages::Find(Languages::DefaultLanguage)->nativeName);
}

std::string LanguageService::GetLanguageNameInEnglish(LanguageType type) {
  auto row = Languages::Find(type);
  return std::string(row ? row->englishName : Languages::Find(Languages::DefaultLanguage)->englishName);
}

}  // namespace hv
