// GDPR consent, the privacy settings and notices, and the terms agreement, through their
// dialogs as the app builds them.
#include "GameFramework/Membership/AgreementService.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "GameFramework/Presets/Dialog/SettingsTestSupport.h"
#include "Privacy/GDPRDialog.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacyConsentServices.h"
#include "Privacy/PrivacySettingsService.h"

#include "Localize/LocalizationService.h"
#include "View/UI/ScrollableMessageDialog.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

// Adds the privacy dialogs and services to the settings fixture. Most tests keep one order: start
// a flow without awaiting it, call Shown() so that its dialog loads, press buttons by path, and
// only then Await the flow, which cannot finish before it is answered.
class PrivacyTest : public SettingsFixture {
 protected:
  void RegisterMoreTemplates() override {
    SettingsFixture::RegisterMoreTemplates();
    for (const auto& t : privacy_dialogs::Templates()) AddTemplate(t.name, t.build);
  }
  // The addresses end differently, so a test that looks at the opened page can tell which setting
  // a button used.
  void SetUp() override {
    SettingsFixture::SetUp();
    BindPrivacyServices();
    ServiceLocator::Get<MembershipSettings>()->privacyPolicyBaseUrl = "https://legal.example.test/privacy";
    ServiceLocator::Get<MembershipSettings>()->dataPrivacyUrl = "https://legal.example.test/data";
    ServiceLocator::Get<MembershipSettings>()->termsOfUseBaseUrl = "https://legal.example.test/terms";
  }
  // Replaces the implementation behind LocaleService, so a loop can move the device to another
  // country between cases.
  void InCountry(const std::string& code) {
    ServiceLocator::Get<LocaleService>()->SetImpl(std::make_unique<CountryLocale>(code));
  }
  GDPRService& gdpr() { return *ServiceLocator::Get<GDPRService>(); }
  template <class D>
  D* Shown() {
    // Dialogs open asynchronously, so engine time has to pass before the lookup. The result is
    // null when no dialog of that type is loaded, which is why callers assert on it before use.
    engine::testing::AdvanceSeconds(1.0);
    return loader().GetLoadedDialog<D>();
  }
  void Press(Dialog* dialog, const std::string& path) {
    // The path is relative to "Body" and must name an existing child, because the found transform
    // is used directly. "TouchProof" lies outside "Body", so tests click it themselves.
    ui.Click(dialog->object().transform().Find("Body/" + path)->owner());
    engine::testing::AdvanceSeconds(1.0);
  }
};

TEST_F(PrivacyTest, ConsentIsNeededOnlyInTheListedCountriesByTheDevicesExactCode) {
  struct Case {
    const char* country;
    bool needed;
  };
  // "de" shows that the comparison respects case, and the empty code shows that an unknown country
  // asks for nothing.
  for (const Case& c : {Case{"DE", true}, Case{"GB", true}, Case{"LI", true}, Case{"IS", true}, Case{"de", false},
                        Case{"JP", false}, Case{"US", false}, Case{"CH", false}, Case{"", false}}) {
    InCountry(c.country);
    EXPECT_EQ(gdpr().Needed(), c.needed) << c.country;
  }
  // Pins the size of the built-in list, so adding or dropping a country has to be repeated here.
  EXPECT_EQ(GDPRService::DefaultGDPRLocales().size(), 31u);
  // The region chosen in the settings does not count.
  InCountry("JP");
  ServiceLocator::Get<LocaleService>()->SetLocale("DE");
  EXPECT_FALSE(gdpr().IsGDPRTargetLocale());
}

TEST_F(PrivacyTest, ConfiguredCountryListsAreTwoLetterUpperCaseCodes) {
  // A blank after a comma is accepted and does not become part of the code.
  EXPECT_EQ(GDPRSettings::ParseLocales("DE, FR,IT"), (std::vector<std::string>{"DE", "FR", "IT"}));
  // One bad entry rejects the whole text: "DE," gives no value rather than a list with DE alone.
  // The cases cover empty entries, lower case, a wrong length, a digit and a wrong separator.
  for (const char* bad : {"", "DE,", "de", "DEU", "D1", "DE;FR", ",", " "}) {
    EXPECT_FALSE(GDPRSettings::ParseLocales(bad).has_value()) << bad;
  }
}

TEST_F(PrivacyTest, OutsideTheListNothingIsAskedAndTheGateIsOpen) {
  auto* consent = ServiceLocator::Get<GFIConsentServices>();
  // No country is set here, so the test relies on the fixture's own country being outside the
  // list.
  auto confirming = consent->ConfirmGDPRAsync();
  Await(confirming);
  EXPECT_EQ(loader().GetLoadedDialog<GDPRDialog>(), nullptr);
  auto gate = consent->HasConsentedAsync();
  EXPECT_TRUE(Await(gate));
  EXPECT_FALSE(gdpr().Refused());
  // The gate opens without an answer being stored. State 0 still means unanswered, and the same
  // state leads to the question in a listed country.
  EXPECT_EQ(gdpr().GetState(), 0);
}

TEST_F(PrivacyTest, AFirstRunInTheListAsksAndHoldsTheGateUntilTheAnswer) {
  struct Case {
    const char* button;
    std::int32_t stored;
    bool gate;
  };
  // Either answer completes the gate; the refusal completes it with false instead of leaving it
  // pending.
  for (const Case& c : {Case{"ConsentButton", 1, true}, Case{"DontConsentButton", 2, false}}) {
    // The first case leaves an answer in the store, so the state goes back to 0 or the second case
    // would not be asked.
    store().Set<std::int32_t>(SettingsKey::GDPRStatus, 0, std::nullopt);
    InCountry("FR");
    auto confirming = gdpr().ConfirmAsync(nullptr);  // no confirmer: nothing happens
    Await(confirming);
    // The flow gets only the address of this local object, so it has to be awaited before the loop
    // pass ends.
    GDPRConfirmer confirmer{ServiceLocator::Get<PrivacySettingsService>()};
    auto asking = gdpr().ConfirmAsync(&confirmer);
    // Taken while the question is still open, so that the checks below can show it pending until a
    // button answers.
    auto gate = gdpr().HasConsentedAsync();
    auto* dialog = Shown<GDPRDialog>();
    ASSERT_NE(dialog, nullptr) << c.button;
    // Neither an outside touch nor the policy button answers.
    Press(dialog, "PrivacyPolicyButton");
    EXPECT_EQ(opener->opened.back(), "https://legal.example.test/privacy");
    EXPECT_FALSE(gate.IsCompleted());
    ui.Click(dialog->object().transform().Find("TouchProof")->owner());
    engine::testing::AdvanceSeconds(1.0);
    EXPECT_TRUE(dialog->IsShowing());
    Press(dialog, c.button);
    Await(asking);
    EXPECT_EQ(Await(gate), c.gate) << c.button;
    EXPECT_EQ(gdpr().GetState(), c.stored) << c.button;
    // Holds after a refusal too: what ends the need is a stored answer, not a consent.
    EXPECT_FALSE(gdpr().Needed());
  }
}

TEST_F(PrivacyTest, ARefusalAtStartUpShowsTheDataPrivacyNoticeWithOnlyItsOkButton) {
  InCountry("ES");
  auto* consent = ServiceLocator::Get<GFIConsentServices>();
  // Read before the dialog is answered, because any answer turns the need to false.
  const bool needed = consent->GDPRNeeded();
  auto asking = consent->ConfirmGDPRAsync();
  auto* dialog = Shown<GDPRDialog>();
  ASSERT_NE(dialog, nullptr);
  Press(dialog, "DontConsentButton");
  Await(asking);
  // A refusal alone could come from an earlier run. Together with the need read beforehand, it
  // means that the user refused just now.
  ASSERT_TRUE(needed && consent->GDPRRefused());
  ASSERT_TRUE(consent->IsPrivacySettingsEnabled());
  auto notice = consent->ConfirmDataPrivacyNoticeAsync();
  auto* shown = Shown<ScrollableMessageDialog>();
  ASSERT_NE(shown, nullptr);
  // With outside touches off and the close button hidden, the notice stays pending until OkButton
  // is pressed.
  EXPECT_FALSE(shown->IsOutsideTouchCloseEnabled);
  EXPECT_FALSE(shown->object().transform().Find("Body/CloseButton")->owner()->IsActiveSelf());
  // Without a table the keys themselves are the texts.
  EXPECT_EQ(shown->RawTitle(), DataPrivacyNoticeConfirmer::DataPrivacyNoticeTitleKey);
  EXPECT_FALSE(notice.IsCompleted());
  Press(shown, "OkButton");
  Await(notice);
}

class PrivacySettingsTest : public PrivacyTest {
 protected:
  engine::Task<void> OpenSettings() {
    // The confirmer and its handler are shared objects, since this helper returns while the flow
    // is still running and its locals are gone by then.
    return ServiceLocator::Get<PrivacySettingsService>()->ConfirmAsync(std::static_pointer_cast<IPrivacySettingsConfirmer>(
        std::make_shared<PrivacySettingsConfirmer>(std::make_shared<DefaultPrivacySettingsHandler>(
            ServiceLocator::Get<GDPRService>(), ServiceLocator::Get<IDataPrivacyFacility>(),
            ServiceLocator::Get<MembershipSettings>()))));
  }
  PrivacySettingsService& privacy() { return *ServiceLocator::Get<PrivacySettingsService>(); }
};

TEST_F(PrivacySettingsTest, OpeningStoresNothingAndTheToggleShowsTheStoredAnswer) {
  struct Case {
    std::int32_t stored;
    bool on;
  };
  // Only the stored 2 shows the toggle as off. An unanswered 0 shows as on, yet opening and
  // closing the dialog must not turn it into a stored 1.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    store().Set<std::int32_t>(SettingsKey::GDPRStatus, c.stored, std::nullopt);
    auto flow = OpenSettings();
    auto* dialog = Shown<PrivacySettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IsPersonalDataCollectable(), c.on) << c.stored;
    EXPECT_EQ(gdpr().GetState(), c.stored) << "a stored NOT_SET stays NOT_SET";
    EXPECT_TRUE(dialog->IsOptOutButtonEnabled()) << "the page address is known";
    Press(dialog, "CloseButton");
    Await(flow);
    EXPECT_FALSE(privacy().IsRebootRecomended()) << c.stored;
  }
}

TEST_F(PrivacySettingsTest, SwitchingStoresAtOnceAndOnlyANetChangeOrAPageVisitAsksForARestart) {
  store().Set<std::int32_t>(SettingsKey::GDPRStatus, 1, std::nullopt);
  std::vector<bool> changes;
  // Records each published value, so the test can check the order of the changes as well as their
  // number.
  ServiceLocator::Get<GFIConsentServices>()->OnConsentChangedAsObservable().Subscribe([&](bool on) { changes.push_back(on); });
  auto flow = OpenSettings();
  auto* dialog = Shown<PrivacySettingsDialog>();
  ASSERT_NE(dialog, nullptr);
  // The button is named after the state it shows, not the one it leads to: from stored 1, OnButton
  // switches to 2, and OffButton then switches back to 1.
  Press(dialog, "PersonalData/Toggle/OnButton");
  EXPECT_EQ(gdpr().GetState(), 2);
  Press(dialog, "PersonalData/Toggle/OffButton");
  EXPECT_EQ(gdpr().GetState(), 1);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  Press(dialog, "CloseButton");
  Await(flow);
  // The state was 1 on opening and is 1 again on closing, so the two switches cancel out and no
  // restart is recommended.
  EXPECT_FALSE(privacy().IsRebootRecomended());

  // The opt-out page: a restart is asked, and the return refreshes the remote settings once.
  auto again = OpenSettings();
  dialog = Shown<PrivacySettingsDialog>();
  ASSERT_NE(dialog, nullptr);
  // No switch is pressed in this second round, so the page visit alone accounts for the
  // recommendation.
  Press(dialog, "OptOutPageButton");
  EXPECT_EQ(opener->opened.back(), "https://legal.example.test/data");
  Press(dialog, "CloseButton");
  Await(again);
  EXPECT_TRUE(privacy().IsRebootRecomended());
}

TEST_F(PrivacySettingsTest, TheTermsDialogBlocksUntilAcceptedAndOpensTheTermsPageInTheAppLanguage) {
  auto* consent = ServiceLocator::Get<GFIConsentServices>();
  auto terms = consent->ConfirmAgreementAsync();
  auto* dialog = Shown<AgreementDialog>();
  ASSERT_NE(dialog, nullptr);
  // The back key and an outside touch do not end it; the terms page leaves it open.
  ui.Click(dialog->object().transform().Find("TouchProof")->owner());
  Press(dialog, "TermsOfServiceButton");
  EXPECT_EQ(opener->opened.back(), "https://legal.example.test/terms/en");
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_FALSE(terms.IsCompleted());
  Press(dialog, "ConsentButton");
  Await(terms);
  // The fallback is false, so a true result can only come from the stored acceptance.
  EXPECT_TRUE(store().GetBool(SettingsKey::Agreement, false));

  struct Case {
    LanguageType language;
    const char* url;
  };
  // Korean gets the English page, which shows the fallback for a language without terms of its
  // own.
  for (const Case& c : {Case{LanguageType::JAPANESE, "https://legal.example.test/terms/ja"},
                        Case{LanguageType::ENGLISH, "https://legal.example.test/terms/en"},
                        Case{LanguageType::KOREAN, "https://legal.example.test/terms/en"}}) {
    ServiceLocator::Get<LanguageService>()->SetLanguage(c.language);
    // The settings are fetched again in each pass, after the language change, so the address must
    // follow the current language.
    EXPECT_EQ(ServiceLocator::Get<AgreementService>()->GetTermsOfUseSettings().GetTermsOfUseUrl(), c.url);
  }
}

}  // namespace
}  // namespace hv::testing
