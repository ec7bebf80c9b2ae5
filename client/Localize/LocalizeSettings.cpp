/*
 * Reads and writes the localisation settings. Every accessor goes through Records(), which asks
 * the locator each time, so nothing here keeps a reference to an earlier locator's records.
 */
#include "Localize/LocalizeSettings.h"

#include "Localize/Locales.h"

#include <system_error>

namespace hv {

namespace {

LocalizeRecords& Records() { return *ServiceLocator::Get<LocalizeRecords>(); }

std::optional<LanguageSettings>& LanguageRecord() { return Records().languages; }
std::optional<LocaleSettings>& LocaleRecord() { return Records().locales; }
std::string& StoreUrl() { return Records().languageStoreUrl; }
std::filesystem::path& PackagedPath() { return Records().packagedDataPath; }

}  // namespace

LanguageSettings LanguageSettings::App() {
  using L = LanguageType;
  return LanguageSettings{{L::ENGLISH, L::JAPANESE, L::ZH_HANS, L::ZH_HANT, L::KOREAN}};
}

const std::optional<LanguageSettings>& LanguageSettings::Supplied() { return LanguageRecord(); }
void LanguageSettings::Supply(std::optional<LanguageSettings> settings) { LanguageRecord() = std::move(settings); }

LocaleSettings LocaleSettings::App() {
  LocaleSettings settings;
  for (const auto& row : Locales::Table()) settings.SupportedLocales.emplace_back(row.code);
  return settings;
}

const std::optional<LocaleSettings>& LocaleSettings::Supplied() { return LocaleRecord(); }
void LocaleSettings::Supply(std::optional<LocaleSettings> settings) { LocaleRecord() = std::move(settings); }

const std::string& LocalizeSettings::LanguageStoreUrl() { return StoreUrl(); }

void LocalizeSettings::SetLanguageStoreUrl(std::string url) {
  // The default replaces an empty address first, because back() on an empty string is undefined.
  // An address ending in "content" becomes "content/", as the loader appends "lms/" directly.
  if (url.empty()) url = DefaultLanguageStoreUrl;
  if (url.back() != '/') url.push_back('/');
  StoreUrl() = std::move(url);
}

std::filesystem::path LocalizeSettings::PackagedDataPath() {
  // An empty path means unset, so setting one restores the default place.
  if (!PackagedPath().empty()) return PackagedPath();
  std::error_code error;
  // The link names the running program on Linux. Where it cannot be read, the working directory
  // takes its place; the error code keeps both calls from throwing file system errors.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::current_path(error) : executable.parent_path()) / "data";
}

void LocalizeSettings::SetPackagedDataPath(std::filesystem::path path) { PackagedPath() = std::move(path); }

}  // namespace hv
