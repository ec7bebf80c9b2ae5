#pragma once
// The settings records the app supplies to the localisation module: the supported
// languages (LanguageSettings), the supported regions (LocaleSettings) and where
// language files come from (LocalizeSettings).
//
//   hv::LocalizeSettings::SetLanguageStoreUrl(server.BaseUrl() + "/content/");
//   hv::LanguageSettings::Supply(hv::LanguageSettings{{hv::LanguageType::ENGLISH}});
//   hv::LanguageSettings::Supply(std::nullopt);   // a build that supplies none: empty list
//
// Each record starts as the app's own; tests replace or remove it. The records live in
// LocalizeRecords, a service, so a fresh locator starts with the app's own again.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Localize/LanguageType.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class LanguageSettings {
 public:
  std::vector<LanguageType> SupportedLanguagues;

  // English, Japanese, Simplified and Traditional Chinese, Korean.
  static LanguageSettings App();
  static const std::optional<LanguageSettings>& Supplied();
  static void Supply(std::optional<LanguageSettings> settings);
};

class LocaleSettings {
 public:
  std::vector<std::string> SupportedLocales;

  // Every code of the Locales table, in its order.
  static LocaleSettings App();
  static const std::optional<LocaleSettings>& Supplied();
  static void Supply(std::optional<LocaleSettings> settings);
};

class LocalizeSettings {
 public:
  static constexpr int LmsID = 0;
  static int GetLmsId() { return LmsID; }

  // The language store: each language's file lies at this address + "lms/" + code.
  // Release and development builds share it; the desktop build points it at the
  // development server's content.
  static constexpr const char* DefaultLanguageStoreUrl = "https://lms.halvern.example.test/";
  static const std::string& LanguageStoreUrl();
  // A closing "/" is added when missing.
  static void SetLanguageStoreUrl(std::string url);

  // The packaged read-only data directory; "data" beside the executable unless set.
  static std::filesystem::path PackagedDataPath();
  static void SetPackagedDataPath(std::filesystem::path path);
};

// What the settings above were given, one set per locator.
class LocalizeRecords : public Service<LocalizeRecords> {
 public:
  std::optional<LanguageSettings> languages = LanguageSettings::App();
  std::optional<LocaleSettings> locales = LocaleSettings::App();
  std::string languageStoreUrl = LocalizeSettings::DefaultLanguageStoreUrl;
  std::filesystem::path packagedDataPath;  // empty: beside the executable
};

}  // namespace hv
