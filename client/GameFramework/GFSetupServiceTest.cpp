/*
 * Runs the start-up sequencer's two phases against the bound services, with fakes where a test
 * needs control: a fixed app version, a consent service that counts its calls, a local content
 * server for the language table and, in one test, a remote configuration. SetUp puts these in the
 * locator before a test asks for the sequencer. RunBootstrap registers the audio and atlas assets
 * and completes the first phase, which a test does before it starts the title phase. The build
 * flag, exception handler and asset registry are global, so tests set or restore what they depend
 * on.
 */
#include "GameFramework/GFSetupService.h"

#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Localize/LocalizeServiceBindings.h"

#include "RemoteConfig/PrimaryRemoteConfigService.h"

#include "AV/AudioService.h"
#include "AV/DefaultAudioLoader.h"
#include "Base/ApplicationService.h"
#include "Base/ApplicationServiceImplFake.h"
#include "Base/Exceptions/DefaultHVExceptionHandler.h"
#include "Base/HVException.h"
#include "Base/ProtobufService.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GFAdsService.h"
#include "GameFramework/GFAnalyticsService.h"
#include "GameFramework/GFHVExceptionHandler.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFRemoteConfigServiceFake.h"
#include "Localize/LocalizeTestSupport.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/UI/Sprite.h"
#include "engine/Core/Debug.h"

#include <nlohmann/json.hpp>

namespace hv::testing {
namespace {

// Internal version 10, no store address.
std::unique_ptr<ApplicationServiceImplFake> FixedVersion() {
  auto fake = std::make_unique<ApplicationServiceImplFake>();
  fake->internalVersion = "10";
  fake->storeUrl = fake->reviewUrl = "";
  return fake;
}

// Counts the flows the title phase runs; the user needs no consent and is online.
struct CountingConsent final : GFConsentServicesStandIn {
  engine::Task<void> ConfirmAgreementAsync() override {
    ++agreements;
    co_return;
  }
  engine::Task<bool> HasConsentedAsync() override {
    ++consentChecks;
    co_return consented;
  }
  int agreements = 0, consentChecks = 0;
  // Stays true throughout these tests, so a title phase that gets this far takes the branch that
  // starts the tracking authorisation.
  bool consented = true;
};

class GFSetupServiceTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<MessageDialog>("MessageDialog", WireMessage<MessageDialog>);
    // A required update shows this dialog and holds the title phase on it.
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/AppUpdateDialog", AppUpdateDialog::BuildTemplate);
    // The dialog master row leads from the dialog's name to the address the template was
    // registered under, so the two address strings must stay equal.
    masterEntries_.push_back({{"dialogName", "AppUpdateDialog"}, {"Asset", "Dialogs/AppUpdateDialog"}});
  }
  void SetUp() override {
    DialogFixture::SetUp();
    // Bindings come first and the Add calls below put this test's own objects in place of what was
    // bound, such as the counting consent service.
    BindLocalizeServices();
    BindGameFrameworkServices();
    wasDebugBuild_ = engine::Debug::isDebugBuild();
    // Settings and preferences go to the fixture's own temporary directory, so an agreement stored
    // by one test is not found by the next.
    engine::Application::Instance().SetPersistentDataPath(dir_.path());
    engine::Preferences::SetDefaultPath(dir_.path() / "preferences.sqlite3");
    LocalizeSettings::SetLanguageStoreUrl(store_.Url("/"));
    // The path ends in the language code fixed on the next line; a different code there would ask
    // for a table this server does not have.
    store_.Set("/lms/en", "// en\nGREETING = Hello\n");
    ServiceLocator::Get<LanguageService>()->SetImpl(std::make_unique<FixedLanguageImpl>("en"));
    ServiceLocator::Add<ApplicationService>(new ApplicationService(FixedVersion()));
    // The raw pointer is kept so that tests can read and reset the counters after the locator has
    // been given the object.
    consent_ = new CountingConsent();
    ServiceLocator::Add<GFIConsentServices>(consent_);
  }
  void TearDown() override {
    DialogFixture::TearDown();
    engine::Preferences::SetDefaultPath({});
    // The build flag outlives the fixture, so the value saved in SetUp goes back for the tests
    // that follow.
    engine::Debug::SetDebugBuild(wasDebugBuild_);
  }

  // The app's and the shared audio master, one silent effect each, as built-in assets.
  static void RegisterAudioMasters() {
    auto& assets = engine::AssetRegistry::Instance();
    for (const std::string& address : {std::string(DefaultAudioLoader::DefaultMasterAddress),
                                       std::string(AudioService::PackageCommonMasterAddress)}) {
      // The mixer and clip addresses are built from the master's own address, so the two masters
      // do not overwrite each other's assets. The document below must name the same strings.
      auto mixer = std::make_shared<engine::AudioMixer>(address);
      mixer->AddGroup("Master/BGM");
      mixer->AddGroup("Master/SE");
      mixer->ExposeParameter("BGMVolume", "Master/BGM");
      mixer->ExposeParameter("SEVolume", "Master/SE");
      assets.RegisterAsset<engine::AudioMixer>(address + "/mixer", mixer);
      assets.RegisterAsset<engine::AudioClip>(
          address + "/se0", std::make_shared<engine::AudioClip>("se0", 1, 100, std::vector<float>(50)));
      // The extra pair of braces after "se" makes an array holding one object; without it nlohmann
      // would read the two pairs as a single object.
      nlohmann::json doc = {{"mixer", address + "/mixer"},
                            {"bgm", nlohmann::json::array()},
                            {"se", {{{"assetRef", address + "/se0"}, {"volume", 0.5}}}}};
      assets.RegisterAsset<nlohmann::json>(address, std::make_shared<nlohmann::json>(doc));
    }
  }

  // What the bootstrap phase loads, then the phase itself: the title phase follows it.
  void RunBootstrap() {
    // Has to precede the phase: without the masters its audio step fails and the later steps do
    // not run.
    RegisterAudioMasters();
    auto& assets = engine::AssetRegistry::Instance();
    // The dialog and locale atlases are what the title phase preloads, and one failed load there
    // would fail that whole phase.
    for (const char* address : {GFAddressRegistryService::DialogAtlasAddress, GFAddressRegistryService::LocaleAtlasAddress}) {
      assets.RegisterAsset(address, std::make_shared<engine::SpriteAtlas>(address));
    }
    auto phase = Sequencer().SetupAppBootstrapAsync();
    Finish(phase);
    phase.Result();
    // The phase starts the remote-configuration fetch on a worker without waiting:
    // let it end, so that no fetch is still out when the test's loop goes.
    EXPECT_TRUE(engine::testing::RunUntilReal(
        [] { return ServiceLocator::Get<PrimaryRemoteConfigService>()->IsFetchedAndActivated(); }));
  }

  template <class T>
  static void Finish(const engine::Task<T>& task) {
    // A faulted task counts as completed too, so callers still have to look at the result or at
    // IsFaulted. On a timeout ASSERT_TRUE returns from this helper only and the caller carries on.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
  }
  static GFSetupService& Sequencer() { return *ServiceLocator::Get<GFSetupService>(); }

  engine::apptest::TempDir dir_;
  RecordingContentServer store_;
  CountingConsent* consent_ = nullptr;
  bool wasDebugBuild_ = false;
};

TEST_F(GFSetupServiceTest, TheBootstrapPhaseBringsUpTheFrameworkServices) {
  RunBootstrap();

  EXPECT_TRUE(HVException::IsHandlerAutoDisposed());
  EXPECT_NE(std::dynamic_pointer_cast<DefaultHVExceptionHandler>(HVException::Handler()), nullptr);
  EXPECT_NE(ServiceLocator::Get<ProtobufService>()->Loader(), nullptr);
  EXPECT_TRUE(ServiceLocator::Get<AudioService>()->IsInitialized());
  // Localisation comes after audio, scenes and dialogs in the phase, so a translated value also
  // shows that the phase got past those.
  EXPECT_EQ(ServiceLocator::Get<LocalizationService>()->GetLocalizedValue("GREETING"), "Hello");
}

TEST_F(GFSetupServiceTest, AFailingStepEndsTheBootstrapPhaseBeforeTheLaterSteps) {
  // No audio master: the audio step fails, so the language table is never loaded.
  auto phase = Sequencer().SetupAppBootstrapAsync();
  Finish(phase);
  EXPECT_TRUE(phase.IsFaulted());
  // A key with no loaded entry comes back as itself, so this value means the table is absent,
  // while a completed bootstrap gives "Hello".
  EXPECT_EQ(ServiceLocator::Get<LocalizationService>()->GetLocalizedValue("GREETING"), "GREETING");
  EXPECT_TRUE(store_.Targets().empty());
}

TEST_F(GFSetupServiceTest, TheTitlePhaseInstallsTheFrameworkHandlerInDevelopmentBuildsOrWhenAsked) {
  struct Case {
    bool debugBuild, useGFHandler, framework;
  };
  // Read as build flag, argument, expected result: a release build keeps the default handler
  // unless asked, and a development build installs the framework's without being asked.
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  RunBootstrap();
  for (const auto& c : cases) {
    engine::Debug::SetDebugBuild(c.debugBuild);
    // Starts each case from the default handler. Without this the third case would pass on the
    // framework handler left by the second.
    HVException::SetHandler(std::make_shared<DefaultHVExceptionHandler>());
    auto phase = Sequencer().SetupAppTitleAsync(c.useGFHandler, false);
    Finish(phase);
    EXPECT_TRUE(phase.Result());
    const bool framework = std::dynamic_pointer_cast<GFHVExceptionHandler>(HVException::Handler()) != nullptr;
    EXPECT_EQ(framework, c.framework) << c.debugBuild << c.useGFHandler;
  }
  EXPECT_TRUE(ServiceLocator::Get<GFAnalyticsService>()->IsInitialized());
  EXPECT_TRUE(ServiceLocator::Get<GFAdsService>()->IsInitialized());
}

TEST_F(GFSetupServiceTest, TheTermsOfUseAreAskedOnlyWhenTheCallerWantsThem) {
  // An update check does not hold a development build, so both rounds can run to their end.
  engine::Debug::SetDebugBuild(true);
  RunBootstrap();
  for (bool showTerms : {false, true}) {
    // Only this counter is reset per round. The consent checks add up over both rounds, one for
    // each title phase whether or not terms are shown, hence the 2 after the loop.
    consent_->agreements = 0;
    auto phase = Sequencer().SetupAppTitleAsync(false, showTerms);
    Finish(phase);
    EXPECT_EQ(consent_->agreements, showTerms ? 1 : 0);
  }
  EXPECT_EQ(consent_->consentChecks, 2);
}

TEST_F(GFSetupServiceTest, ARequiredUpdateHoldsTheTitlePhaseOnlyInReleaseBuilds) {
  auto* remote = new GFRemoteConfigServiceFake();
  // Goes in before RunBootstrap, where this test first asks for the sequencer and the services it
  // depends on.
  ServiceLocator::Add<GFIRemoteConfigService>(remote);
  remote->PublishAppMinVersion("11");  // above the app's internal version 10
  RunBootstrap();

  // The development run goes first because the release run stays on its open update dialog.
  engine::Debug::SetDebugBuild(true);
  auto development = Sequencer().SetupAppTitleAsync(false, false);
  Finish(development);
  EXPECT_TRUE(development.Result());

  engine::Debug::SetDebugBuild(false);
  auto release = Sequencer().SetupAppTitleAsync(false, false);
  // Finish would wait out its twenty seconds and fail on a phase that is meant to hang, so a fixed
  // number of frames gives it the chance to complete instead.
  engine::testing::RunFrames(120);
  EXPECT_FALSE(release.IsCompleted());
}

}  // namespace
}  // namespace hv::testing
