/*
 * Checks that the provider keeps the app's language and region apart from the device's, and reads
 * them again at each call. Fixed implementations stand for the device, while the test changes the
 * app's side between two calls.
 */
#include "Core/Services/User/DeviceContext.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizeSettings.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

struct FixedLanguage final : LanguageServiceImpl {
  std::string GetLanguageCode() override { return "ja"; }
};
struct FixedCountry final : LocaleServiceImpl {
  std::string GetLocaleCode() override { return "JP"; }
};

TEST(DeviceContextTest, SendsTheAppsLanguageAndRegionBesideTheDevicesReadAtEachRequest) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  LocaleSettings::Supply(LocaleSettings{{"JP", "US", "KR"}});
  auto* languages = ServiceLocator::Get<LanguageService>();
  auto* locales = ServiceLocator::Get<LocaleService>();
  languages->SetImpl(std::make_unique<FixedLanguage>());
  locales->SetImpl(std::make_unique<FixedCountry>());
  AppDeviceContextProvider provider(languages, locales);

  // All four codes differ, ko and KR for the app, ja and JP for the device, so two swapped fields
  // would be noticed.
  languages->SetLanguage(LanguageType::KOREAN);
  locales->SetLocale("KR");
  DeviceContext context = provider.Gather();
  EXPECT_EQ(context.appLanguage, "ko");
  EXPECT_EQ(context.appRegion, "KR");
  EXPECT_EQ(context.deviceLanguage, "ja");
  EXPECT_EQ(context.deviceRegion, "JP");

  // A change in the language dialog shows in the next request; a region the app does
  // not support falls back as the locale service says.
  languages->SetLanguage(LanguageType::ENGLISH);
  locales->SetLocale("ZZ");
  context = provider.Gather();
  EXPECT_EQ(context.appLanguage, "en");
  // ZZ is not among the three supplied regions, so the fallback is US, neither the device's JP nor
  // the earlier KR.
  EXPECT_EQ(context.appRegion, "US");
  // Switching the app's language leaves the device's as it was.
  EXPECT_EQ(context.deviceLanguage, "ja");
}

}  // namespace
}  // namespace hv
