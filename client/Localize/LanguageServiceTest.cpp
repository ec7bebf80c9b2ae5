/*
 * Checks how the stored choice, the device's answer and the supported lists combine into the
 * current language and locale, and what the lookup tables return for known and unknown entries.
 * Cases run against services from the shared fixture; where a row needs a fresh installation, the
 * services are shut down and the preferences wiped before the device's answer is set.
 */
#include "Localize/LocalizeTestSupport.h"

#include "Localize/Locales.h"

#include <set>
#include <tuple>

#include "Base/Settings/SettingsService.h"

namespace hv::testing {
namespace {

using L = LanguageType;

class LanguageServiceTest : public LocalizeFixture {};

TEST_F(LanguageServiceTest, TheStoredChoiceWinsOverTheDeviceAndOnlySupportedLanguagesCount) {
  struct Case {
    std::string device;
    std::optional<L> stored;
    L expected;
  };
  const Case cases[] = {
      {"ja", std::nullopt, L::JAPANESE},  // a fresh install follows the device
      {"zh-Hant", std::nullopt, L::ZH_HANT},
      {"fr", std::nullopt, L::ENGLISH},   // known but not supported
      {"JA", std::nullopt, L::ENGLISH},   // codes match exactly
      {"ja-JP", std::nullopt, L::ENGLISH},
      {"ja", L::KOREAN, L::KOREAN},       // once stored, the device no longer matters
      {"ja", L::FRENCH, L::ENGLISH},      // stored as "fr", still not supported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The order matters: services of the previous row go first, then the stored values, and only
    // then is the new device answer set.
    ServiceLocator::Shutdown();
    engine::Preferences::Default().DeleteAll();
    SetDeviceLanguage(c.device);
    if (c.stored) Languages().SetLanguage(*c.stored);
    EXPECT_EQ(Languages().GetLanguage(), c.expected);
  }
  // The last row stored FRENCH and got ENGLISH back. The setting still holds "fr", so the fallback
  // happens on reading and does not overwrite the choice.
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Language, ""), "fr");
}

TEST_F(LanguageServiceTest, WithoutSuppliedListsTheDefaultsAlwaysApply) {
  // With no list supplied, no language counts as supported. ENGLISH is still returned, because the
  // fallback is not itself checked against the list.
  LanguageSettings::Supply(std::nullopt);
  LocaleSettings::Supply(std::nullopt);
  SetDeviceLanguage("ja");
  SetDeviceCountry("JP");
  EXPECT_TRUE(Languages().GetSupportedLanguages().empty());
  EXPECT_EQ(Languages().GetLanguage(), L::ENGLISH);
  EXPECT_EQ(Locales().GetLocale(), "US");
}

TEST_F(LanguageServiceTest, NamesAndCodesFallBackToEnglishOutsideTheTable) {
  // One past ARABIC, which is 20. The enum has a fixed underlying type, so the cast is valid and
  // gives a value without a row.
  const auto outside = static_cast<L>(21);
  EXPECT_EQ(LanguageService::GetLanguageCode(L::PORTUGUESE_BRAZIL), "pt-BR");
  EXPECT_EQ(LanguageService::GetLanguageCode(outside), "en");
  // The first letter is a Latin "P" and the escapes spell the Cyrillic rest, matching the table's
  // row.
  EXPECT_EQ(LanguageService::GetLanguageName(L::RUSSIAN), "P\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_EQ(LanguageService::GetLanguageName(outside), "English");
  EXPECT_EQ(LanguageService::GetLanguageNameInEnglish(L::TURKISH), "turkish");
  EXPECT_EQ(LanguageService::GetLanguageNameInEnglish(outside), "English");
  EXPECT_EQ(LanguageService::GetLanguageType("es-MX"), L::SPANISH);
  // SPANISH is listed only as "es-MX" and codes must match in full, so a bare "es" is unknown.
  EXPECT_EQ(LanguageService::GetLanguageType("es"), L::ENGLISH);
  // The code is looked up before storing, so a value outside the table is saved as "en".
  Languages().SetLanguage(outside);
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Language, ""), "en");
}

TEST_F(LanguageServiceTest, TheLocaleIsTheStoredOrDeviceCodeWhenSupportedElseUS) {
  struct Case {
    std::string device;
    std::optional<std::string> stored;
    std::string expected;
  };
  // "jp" falls back because the match is case-sensitive. "XX" is stored without a check and falls
  // back only when read.
  const Case cases[] = {
      {"JP", std::nullopt, "JP"},
      {"jp", std::nullopt, "US"},
      {"EN", std::nullopt, "US"},  // the editor's answer is no country
      {"JP", "KR", "KR"},
      {"JP", "XX", "US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    ServiceLocator::Shutdown();
    engine::Preferences::Default().DeleteAll();
    SetDeviceCountry(c.device);
    if (c.stored) Locales().SetLocale(*c.stored);
    EXPECT_EQ(Locales().GetLocale(), c.expected);
  }
  // An unchecked code is kept as it was stored.
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Locale, ""), "XX");
}

TEST_F(LanguageServiceTest, TheLocaleTableHoldsEveryCountryInListOrder) {
  const auto codes = LocaleService::GetLocaleCodes();
  const auto alpha3s = LocaleService::GetLocaleCodeAlpha3s();
  const auto names = LocaleService::GetLocaleNames();
  ASSERT_EQ(codes.size(), 249u);
  ASSERT_EQ(alpha3s.size(), 249u);
  // A set drops duplicates, so an equal size proves that no code appears twice.
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 249u);
  EXPECT_EQ(codes.front(), "AF");
  EXPECT_EQ(codes.back(), "AX");
  EXPECT_EQ(names.back(), "Åland Islands");
  EXPECT_EQ(Locales().GetSupportedLocales(), codes);
  // Only the first element names std::tuple; it fixes the element type, and the remaining braced
  // lists convert to it.
  for (auto [code, alpha3, name] : {std::tuple{"US", "USA", "United States"}, {"KP", "PRK", "DPR Korea"},
                                    {"CD", "COD", "DR Congo"}, {"TW", "TWN", "Taiwan"}, {"CW", "CUW", "Curaçao"},
                                    {"TL", "TLS", "Timor-Leste"}}) {
    EXPECT_EQ(LocaleService::GetLocaleCodeAlpha3(code), alpha3) << code;
    EXPECT_EQ(LocaleService::GetLocaleName(code), name) << code;
  }
  EXPECT_EQ(LocaleService::GetLocaleName("ZZ"), "United States");
  EXPECT_EQ(LocaleService::GetLocaleCodeAlpha3("us"), "USA");
}

TEST_F(LanguageServiceTest, TheDesktopDeviceCodeNamesChineseByScriptAndRegionalForms) {
  struct Case {
    const char* language;
    const char* country;
    const char* code;
  };
  // The country matters for Chinese and Portuguese but not for Spanish: "es" gives "es-MX" even
  // with "ES".
  for (const Case& c : {Case{"ja", "JP", "ja"}, Case{"zh", "CN", "zh-Hans"}, Case{"zh", "TW", "zh-Hant"},
                        Case{"zh", "HK", "zh-Hant"}, Case{"es", "ES", "es-MX"}, Case{"pt", "BR", "pt-BR"},
                        Case{"pt", "PT", "pt"}}) {
    EXPECT_EQ(LanguageServiceImplDesktop::ToLanguageCode(c.language, c.country), c.code) << c.language << c.country;
  }
}

}  // namespace
}  // namespace hv::testing
