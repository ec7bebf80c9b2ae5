/*
 * Answers which region the user is in and what regions are called. GetLocale draws on three
 * sources: the settings store, the device through impl_, and the supplied LocaleSettings list that
 * both must satisfy. The static name and code functions read the Locales table instead, so they
 * also know regions outside the supported list.
 */
#include "Localize/LocaleService.h"

#include "Localize/Locales.h"
#include "Localize/LocalizeSettings.h"

#include "Base/Settings/SettingsService.h"

#include <algorithm>

namespace hv {

namespace {

template <class F>
std::vector<std::string> Column(F field) {
  std::vector<std::string> values;
  values.reserve(Locales::Table().size());
  // Row fields are string views, which convert to std::string only explicitly; emplace_back does
  // that.
  for (const auto& row : Locales::Table()) values.emplace_back(field(row));
  return values;
}

}  // namespace

LocaleService::LocaleService(SettingsService* settings)
    : settings_(settings), impl_(std::make_unique<LocaleServiceImplDesktop>()) {}

std::vector<std::string> LocaleService::GetSupportedLocales() const {
  const auto& settings = LocaleSettings::Supplied();
  return settings ? settings->SupportedLocales : std::vector<std::string>{};
}

std::string LocaleService::GetLocale() const {
  // The check sits here, not in SetLocale. A stored "jp" reads as "US", and so does every code
  // while the list is empty.
  std::string code = settings_->GetString(SettingsKey::Locale, impl_->GetLocaleCode());
  const auto supported = GetSupportedLocales();
  if (std::find(supported.begin(), supported.end(), code) != supported.end()) return code;
  return std::string(Locales::DefaultLocaleCode);
}

void LocaleService::SetLocale(std::string code) {
  settings_->SetString(SettingsKey::Locale, std::move(code));
}

std::string LocaleService::GetLocaleName(std::string_view code) { return std::string(Locales::GetName(code)); }
std::string LocaleService::GetLocaleCodeAlpha3(std::string_view code) { return std::string(Locales::GetAlpha3(code)); }
std::vector<std::string> LocaleService::GetLocaleCodes() {
  return Column([](const Locales::Row& r) { return r.code; });
}
std::vector<std::string> LocaleService::GetLocaleCodeAlpha3s() {
  return Column([](const Locales::Row& r) { return r.alpha3; });
}
std::vector<std::string> LocaleService::GetLocaleNames() {
  return Column([](const Locales::Row& r) { return r.name; });
}

}  // namespace hv
