// The start-up scenes against the real development server: Bootstrap → Setup → Title
// → SignUp → FirstPlay → Title → world entry, and the relaunch, maintenance and
// logout paths.

#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/AppShellTestSupport.h"
#include "App/ClientShell.h"
#include "App/Models/LoginModel.h"
#include "App/Scenes/Area/AreaArrivalPresenter.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/Setup/SetupPresenter.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "App/Scenes/Tutorial/TutorialScenePresenter.h"
#include "App/Startup/ShellNeighbours.h"
#include "App/Startup/StartupSteps.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/Login.h"
#include "Core/Records/Scenes/SignUpSceneData.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/Services/User/LogoutPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/UI/VoiceChat/IOnlineAuthentication.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "Localize/LocalizeSettings.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/UiTestDriver.h"

#include <cstdlib>
#include <filesystem>

namespace hv::testing {
namespace {

namespace fs = std::filesystem;

class StartupFlowTest : public AppShellFixture {
 protected:
  void SetUp() override {
    AppShellFixture::SetUp();
    ClientShell::EnableAutoTap("Mika");
  }
  void TearDown() override {
    ClientShell::DisableAutoTap();
    AppShellFixture::TearDown();
  }
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  // The auto-tap ticks the terms, signs up and names the account "Mika"; a second
  // confirmation while that sign-up runs must not sign up again.
  void SignUpAsMika() {
    ASSERT_TRUE(RunUntil([] { return Find<SignUpPresenter>() != nullptr; })) << "SignUp never opened";
    ASSERT_TRUE(RunUntil([] {
      auto* naming = Find<NamingPresenter>();
      return naming && naming->View()->UserName() == "Mika";
    })) << "FirstPlay never named the account";
    Find<NamingPresenter>()->View()->OnClickedNameSetButton();
  }
  // Points the API at a closed port (or back at the server).
  void SetServerReachable(bool reachable) {
    hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(reachable ? Server().BaseUrl() : "http://127.0.0.1:1");
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
  }
  template <class Data>
  static void Open() {
    ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<Data>()).Forget();
  }
  bool WorldEntryRequested(int count = 1) {
    return RunUntil([&] { return CountOf("WorldInfoRequest") >= count; });
  }
  // The start-up failure dialog, while one is open.
  static StartupFailureDialog* FailureDialog() {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    return loader ? loader->GetLoadedDialog<StartupFailureDialog>() : nullptr;
  }
  // Taps the dialog's retry once the dialog has wired it.
  static void TapRetry() {
    ASSERT_TRUE(RunUntil([] { return FailureDialog() && FailureDialog()->okButton()->onClick.ListenerCount() > 0; }));
    FailureDialog()->okButton()->onClick.Invoke();
  }
  static std::string StoredToken() {
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(Login::Atoken, std::string(), std::nullopt);
  }
  // A relaunch in the same process: fresh services and session, the same preferences,
  // started with the same --server.
  void Relaunch() {
    ServiceLocator::Shutdown();
    ClientShell::BindServices();
    ClientShell::UseDevelopServer(Server().BaseUrl());
    ServiceLocator::Add<IMessageDialogPresenter>(new RecordingMessages(shown_));
    ServiceLocator::Add<IDeviceContextProvider>(new FixedDeviceContext(SampleContext()));
    ClientShell::Start();
  }
};

TEST_F(StartupFlowTest, AFreshDeviceSignsUpRequestsTheWorldAndLogsOutToSignUp) {
  ClientShell::Start();
  SignUpAsMika();
  ASSERT_TRUE(WorldEntryRequested()) << "no world entry";

  // The first request of the launch was the master data, without a token.
  auto bodies = Server().Requests().BodiesFor("/api");
  ASSERT_FALSE(bodies.empty());
  auto first = devserver::Json::parse(bodies.front());
  EXPECT_EQ(first["command"], "MasterInitialGetRequest");
  EXPECT_EQ(first["data"]["basic"]["atoken"], "");
  EXPECT_EQ(first["data"]["basic"]["platform"], "android");
  EXPECT_EQ(CountOf("UserSignupRequest"), 1);
  EXPECT_EQ(LastData("UserSignupRequest")["userName"], "Mika");
  EXPECT_EQ(LastData("UserSignupRequest")["birthYear"], 2000);
  EXPECT_EQ(LastData("UserSignupRequest")["birthMonth"], 0);
  // A new account has no tutorial step done: the tutorial world.
  EXPECT_EQ(LastData("WorldInfoRequest")["worldId"], "novim-skyland-tutorial");
  EXPECT_TRUE(ServiceLocator::Get<TutorialService>()->IsTutorial());
  ASSERT_TRUE(RunUntil([] { return AreaArrivalPresenter::ArrivalCount() > 0; }));
  EXPECT_NE(engine::SceneManager::Instance().FindFirstObjectByType<TutorialLifetimeScope>(), nullptr);
  // The tutorial world builds; its model downloads take no cancellation, so the test
  // lets them end before it leaves the world.
  ASSERT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  })) << "the tutorial world was not built";
  // The tutorial read its progress when it set up, and its opening, reached with the
  // built world, is reported; the fortress game's steps after it are not in the scene.
  EXPECT_EQ(LastData("TutorialProgressGetRequest")["tutorialId"], "tutorial_001");
  ASSERT_TRUE(RunUntil([this] { return CountOf("TutorialStepCompleteRequest") == 1; })) << "no step reported";
  EXPECT_EQ(LastData("TutorialStepCompleteRequest")["stepId"], "opening_movie");
  EXPECT_EQ(CountOf("TutorialCompleteRequest"), 0);

  // The avatar catalog came from the server, and its keys answer as present.
  bool sawCatalog = false;
  for (const auto& request : Server().Requests().Entries()) {
    if (request.method == "GET" && request.target.find("/Android/catalog_v0.0.1.json") != std::string::npos) {
      sawCatalog = true;
    }
  }
  EXPECT_TRUE(sawCatalog);
  EXPECT_TRUE(engine::AssetRegistry::Instance().HasKey("avatar/common/skin/avatar-sample_box"));

  // The "Setup" scene signed in to the online services, started the voice model and
  // initialised the voice engine, which leaves the microphone muted.
  auto* online = ServiceLocator::Get<IOnlineAuthentication>();
  EXPECT_TRUE(online->IsSignedIn());
  EXPECT_FALSE(online->PlayerId().empty());
  EXPECT_TRUE(ServiceLocator::Get<VoiceChatModel>()->IsInitialized());
  EXPECT_TRUE(ServiceLocator::Get<VoiceChatService>()->IsMuted());

  // Logging out forgets the account here and opens "SignUp".
  ASSERT_FALSE(ApiParameter::GetValue(ApiParameter::AtokenKey).empty());
  ClientShell::DisableAutoTap();
  testing::LogOut();
  ASSERT_TRUE(RunUntil([] { return Find<SignUpPresenter>() != nullptr; })) << "logout did not open SignUp";
  EXPECT_TRUE(ApiParameter::GetValue(ApiParameter::AtokenKey).empty());
  EXPECT_FALSE(UserRepository::GetInstance() && UserRepository::GetInstance()->IsSignUp());
  // ...and signs out of the online services.
  EXPECT_FALSE(online->IsSignedIn());
}

// A new account plays the opening tutorial through: the first battle's slimes are
// struck down with the attack button, the castle is upgraded from its icon and
// finished at once, the
// defence's two waves are struck down, and the completion goes out after every step.
TEST_F(StartupFlowTest, ANewAccountPlaysTheTutorialThroughToItsCompletion) {
  ClientShell::Start();
  SignUpAsMika();
  ASSERT_TRUE(WorldEntryRequested()) << "no world entry";
  ASSERT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  })) << "the tutorial world was not built";
  auto* presenter = Find<TutorialScenePresenter>();
  ASSERT_NE(presenter, nullptr);
  engine::UiTestDriver ui;
  auto active = [&](const std::string& name) -> engine::SceneObject* {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;
    }
  };

  // Each battle starts its stage on the server and is fought at the attack button.
  auto fight = [&](int stageId) {
    EXPECT_TRUE(RunUntil([&] { return presenter->Battle() && presenter->Battle()->Model(); }))
        << "battle " << stageId << " did not start";
    EXPECT_EQ(LastData("BattleStartRequest")["stageId"], stageId);
    EXPECT_EQ(LastData("BattleStartRequest")["worldId"], "novim-skyland-tutorial");
    const std::size_t slimes = presenter->Battle()->Model()->Enemies().size();
    EXPECT_GT(slimes, 0u);
    int strikes = 0;
    EXPECT_TRUE(RunUntil([&] {
      if (presenter->Battle() == nullptr) return true;
      if (auto* button = active(TutorialBattle::kAttackButtonName); button && ++strikes % 20 == 0) ui.Click(button);
      return false;
    }, std::chrono::seconds(180))) << "battle " << stageId << " did not end";
  };
  fight(TutorialScenePresenter::kFirstBattleStage);
  ASSERT_TRUE(RunUntil([this] { return CountOf("TutorialStepCompleteRequest") == 2; }));
  EXPECT_EQ(LastData("TutorialStepCompleteRequest")["stepId"], "first_battle");

  // The castle: its icon opens the upgrade dialog; the upgrade is over in a while.
  ASSERT_TRUE(RunUntil([&] { return presenter->CaptionKey() == "TUTORIAL_CAPTION_UPGRADE_CASTLE"; }));
  ASSERT_TRUE(RunUntil([&] { return active("FacilityUpgradeIcon_skyland_castle") != nullptr; }));
  ui.Click(active("FacilityUpgradeIcon_skyland_castle"));
  ASSERT_TRUE(RunUntil([&] { return active("FacilityUpgradeDialog") != nullptr; })) << "no upgrade dialog";
  engine::testing::RunFrames(90);  // its opening
  ui.Click(active("UpgradeButton"));
  ASSERT_TRUE(RunUntil([this] { return CountOf("UserFacilityUpgradeRequest") == 1; })) << "no upgrade sent";
  EXPECT_EQ(LastData("UserFacilityUpgradeRequest")["modelId"], "skyland_castle");
  // Upgrading: the same dialog offers to finish now, for the gems a new account holds.
  ASSERT_TRUE(RunUntil([&] { return presenter->CaptionKey() == "TUTORIAL_CAPTION_CASTLE_UPGRADING"; }));
  ASSERT_TRUE(RunUntil([&] { return active("UpgradeNowButton") != nullptr; }));
  engine::testing::RunFrames(10);
  ui.Click(active("UpgradeNowButton"));
  ASSERT_TRUE(RunUntil([this] { return CountOf("TutorialStepCompleteRequest") == 3; }))
      << "the castle's upgrade did not end the step";
  EXPECT_EQ(LastData("TutorialStepCompleteRequest")["stepId"], "upgrade_castle");
  EXPECT_EQ(CountOf("TutorialCompleteRequest"), 0) << "not before the last step";

  fight(TutorialScenePresenter::kDefendSkylandStage);
  ASSERT_TRUE(RunUntil([this] { return CountOf("TutorialCompleteRequest") == 1; })) << "no completion";
  EXPECT_EQ(LastData("TutorialStepCompleteRequest")["stepId"], "defend_skyland");
  EXPECT_EQ(LastData("TutorialCompleteRequest")["tutorialId"], "tutorial_001");
  ASSERT_TRUE(RunUntil([&] { return presenter->Result().has_value(); }));
  EXPECT_TRUE(presenter->Result()->completed);
  EXPECT_EQ(presenter->CaptionKey(), "TUTORIAL_CAPTION_COMPLETE");
  EXPECT_EQ(ServiceLocator::Get<TutorialService>()->Step(), static_cast<int>(TutorialStep::Complete));
}

TEST_F(StartupFlowTest, MaintenanceShowsTheInformationPageAndNeverEntersTheWorld) {
  Server().SetMaintenance(true);
  ClientShell::Start();
  SignUpAsMika();
  ASSERT_TRUE(RunUntil([] { return !LoadedPages().empty(); })) << "no maintenance page";
  EXPECT_EQ(LoadedPages().back(), Server().BaseUrl() + "/web/qk2/information");
  engine::testing::RunFrames(300);
  EXPECT_EQ(CountOf("WorldInfoRequest"), 0);
  ASSERT_NE(Find<TitleScenePresenter>(), nullptr);
  EXPECT_FALSE(Find<TitleScenePresenter>()->IsLoading());
}

TEST_F(StartupFlowTest, AForcedUpdateBlocksTheTitleAndItsTaps) {
  Server().SetForceUpdate(true);
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] {
    auto* title = Find<TitleScenePresenter>();
    return title && title->IsLoading();
  })) << "the title was never tapped";
  ASSERT_TRUE(RunUntil([&] { return CountOf("UserGetRequest") >= 2; }));
  engine::testing::RunFrames(300);
  auto* title = Find<TitleScenePresenter>();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->IsLoading());
  // The update dialog is open over the title.
  auto* dialogs = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_NE(dialogs->GetLoadedDialog<AppUpdateDialog>(), nullptr);
  const int asked = CountOf("UserGetRequest");
  title->View()->OnClickedJoinButton();
  engine::testing::RunFrames(30);
  EXPECT_EQ(CountOf("UserGetRequest"), asked);
  EXPECT_EQ(CountOf("WorldInfoRequest"), 0);
  EXPECT_EQ(Find<SignUpPresenter>(), nullptr);
}

TEST_F(StartupFlowTest, ASignUpThatFailsOnTheNetworkCanBeRetried) {
  ClientShell::DisableAutoTap();
  UserRepository::Init();
  SetServerReachable(false);
  Open<SignUpSceneData>();
  ASSERT_TRUE(RunUntil([] { return Find<SignUpPresenter>() != nullptr; }));
  auto* presenter = Find<SignUpPresenter>();
  presenter->View()->OnClickedSignUpButton();
  EXPECT_TRUE(presenter->View()->IsAlertTermNotAgreedShown());
  EXPECT_EQ(CountOf("UserGetRequest"), 0);

  presenter->View()->SetTermAgreed(true);
  presenter->View()->OnClickedSignUpButton();
  ASSERT_TRUE(RunUntil([&] { return !presenter->IsLoading(); })) << "the failed sign-up kept the scene busy";
  EXPECT_TRUE(presenter->View()->AreButtonsShown());

  SetServerReachable(true);
  presenter->View()->OnClickedSignUpButton();
  EXPECT_TRUE(RunUntil([] { return Find<NamingPresenter>() != nullptr; }));
}

TEST_F(StartupFlowTest, ATitleTapThatFailsOnTheNetworkCanBeRetried) {
  ClientShell::DisableAutoTap();
  UserRepository::Init();
  Await(ServiceLocator::Get<LoginModel>()->Login());
  ASSERT_TRUE(ServiceLocator::Get<LoginModel>()->IsSuccess());
  SetServerReachable(false);
  Open<TitleSceneData>();
  ASSERT_TRUE(RunUntil([] {
    auto* title = Find<TitleScenePresenter>();
    return title && title->View()->OnClickedJoinButtonListener.ListenerCount() > 0;
  }));
  auto* title = Find<TitleScenePresenter>();
  title->View()->OnClickedJoinButton();
  EXPECT_TRUE(title->IsLoading());
  title->View()->OnClickedJoinButton();  // ignored while the first runs
  ASSERT_TRUE(RunUntil([&] { return !title->IsLoading(); })) << "the failed tap kept the title busy";
  EXPECT_FALSE(title->View()->IsLoadingAnimationPlaying());

  // The new account is not active yet: the retried tap gets through to "SignUp".
  SetServerReachable(true);
  title->View()->OnClickedJoinButton();
  EXPECT_TRUE(RunUntil([] { return Find<SignUpPresenter>() != nullptr; }));
}

TEST_F(StartupFlowTest, AStartUpRequestNobodyAnswersTimesOutAndItsRetryGoesOnToTheWorld) {
  devserver::testing::SilentListener silent;
  ServiceLocator::Get<ProtoAPIService>()->SetTimeoutSeconds(0.5);
  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(silent.BaseUrl());
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return FailureDialog() != nullptr; })) << "no start-up failure dialog";
  auto* steps = ServiceLocator::Get<StartupSteps>();
  EXPECT_EQ(steps->FailureCount(), 1);
  EXPECT_EQ(steps->LastFailure().rfind("master data: ", 0), 0u) << steps->LastFailure();
  EXPECT_NE(steps->LastFailure().find("timed out"), std::string::npos) << steps->LastFailure();
  // The start waits at the failed step.
  engine::testing::RunFrames(30);
  EXPECT_EQ(Find<SetupPresenter>(), nullptr);
  EXPECT_EQ(CountOf("MasterInitialGetRequest"), 0);

  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(Server().BaseUrl());
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Production);
  TapRetry();
  SignUpAsMika();
  ASSERT_TRUE(WorldEntryRequested());
  EXPECT_EQ(CountOf("MasterInitialGetRequest"), 1);
  EXPECT_TRUE(RunUntil([steps] { return steps->WorldEntryReached(); }));
  EXPECT_EQ(steps->FailureCount(), 1);
  // The world scene arrives and is built before the test ends, so that no model download
  // is left mid-way.
  EXPECT_TRUE(RunUntil([] { return AreaArrivalPresenter::ArrivalCount() > 0; }));
  EXPECT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  }));
}

// Master tables the game cannot run on stop the start at its first step, as a
// transport failure does; the retry fetches them again.
TEST_F(StartupFlowTest, AMasterAnswerThatFailsOrHoldsNoLevelsStopsTheStartUntilItsRetry) {
  const std::vector<std::pair<const char*, devserver::ApiAnswer>> refused = {
      {"success false", {200, R"({"success": false, "note": "closed for repairs"})"}},
      {"no level rows", {200, R"({"success": true, "cacheRemainingTime": 3600})"}},
      {"a repeated level", {200, R"({"success": true, "levels": [{"level": 1}, {"level": 1, "requiredExp": 5}]})"}}};
  Server().Api().ScriptAnswer("MasterInitialGetRequest", refused[0].second);
  ClientShell::DisableAutoTap();
  ClientShell::Start();
  auto* steps = ServiceLocator::Get<StartupSteps>();
  for (std::size_t i = 0; i < refused.size(); ++i) {
    const char* what = refused[i].first;
    const int failures = static_cast<int>(i) + 1;
    ASSERT_TRUE(RunUntil([&] { return steps->FailureCount() == failures && FailureDialog() != nullptr; }))
        << what << ": no retry offered";
    EXPECT_EQ(steps->LastFailure().rfind("master data: ", 0), 0u) << steps->LastFailure();
    engine::testing::RunFrames(10);
    EXPECT_EQ(Find<SetupPresenter>(), nullptr) << what << ": the start went on";
    EXPECT_FALSE(ServiceLocator::Get<QKMasterDataService>()->IsCached()) << what;
    if (i + 1 < refused.size()) Server().Api().ScriptAnswer("MasterInitialGetRequest", refused[i + 1].second);
    TapRetry();
    // The retry is asked once the dialog is gone.
    ASSERT_TRUE(RunUntil([&] { return CountOf("MasterInitialGetRequest") == failures + 1; }));
  }
  EXPECT_EQ(shown_, std::vector<std::string>{"closed for repairs"});
  ASSERT_TRUE(RunUntil([] { return Find<TitleScenePresenter>() != nullptr; })) << "the fourth answer did not go on";
  EXPECT_EQ(CountOf("MasterInitialGetRequest"), 4);
  EXPECT_EQ(steps->FailureCount(), 3);
  EXPECT_TRUE(ServiceLocator::Get<QKMasterDataService>()->IsCached());
  EXPECT_GT(ServiceLocator::Get<QKMasterDataService>()->GetLevelDataDic().size(), 1u);
}

// A failed get-user answer is no word on the account: neither the sign-in of "Setup"
// nor the title's goes to "SignUp"; each keeps the token and can be retried.
TEST_F(StartupFlowTest, AFailedGetUserAnswerKeepsTheAccountAndItsRetryGoesOnToTheWorld) {
  // An active account whose token this device keeps, as an earlier launch leaves it.
  Await(AreaInformationService::GetUserInfo());
  ApiParameter::SetValue(ApiParameter::UnameKey, "Mika");
  Await(AreaInformationService::Signup(2000, 0));
  ASSERT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_ACTIVE);
  const std::string token = StoredToken();
  ASSERT_FALSE(token.empty());
  AreaInformationService::Reset();

  ClientShell::DisableAutoTap();
  const devserver::ApiAnswer failed{200, R"({"success": false, "note": "try later"})"};
  Server().Api().ScriptAnswer("UserGetRequest", failed);
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return FailureDialog() != nullptr; })) << "the failed sign-in offers no retry";
  EXPECT_EQ(shown_, std::vector<std::string>{"try later"});
  EXPECT_EQ(StoredToken(), token);
  TapRetry();
  ASSERT_TRUE(RunUntil([] {
    auto* title = Find<TitleScenePresenter>();
    return title && title->View()->OnClickedJoinButtonListener.ListenerCount() > 0;
  })) << "the retried sign-in did not reach the title";

  Server().Api().ScriptAnswer("UserGetRequest", failed);
  auto* title = Find<TitleScenePresenter>();
  const int asked = CountOf("UserGetRequest");
  title->View()->OnClickedJoinButton();
  ASSERT_TRUE(RunUntil([&] { return CountOf("UserGetRequest") > asked && !title->IsLoading(); }));
  engine::testing::RunFrames(30);
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_EQ(Find<SignUpPresenter>(), nullptr);
  EXPECT_EQ(Find<TitleScenePresenter>(), title);
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), token);
  EXPECT_EQ(StoredToken(), token);

  title->View()->OnClickedJoinButton();
  ASSERT_TRUE(WorldEntryRequested());
  EXPECT_EQ(LastData("WorldInfoRequest")["basic"]["atoken"], token);
  EXPECT_EQ(CountOf("UserSignupRequest"), 1);
  // Built before the test ends, so that no download of the area (models, effects) is
  // left mid-way.
  EXPECT_TRUE(RunUntil([] { return AreaArrivalPresenter::ArrivalCount() > 0; }));
  EXPECT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  }));
}

TEST_F(StartupFlowTest, TheOfficialButtonOpensTheWebDomainOfTheSystemInformation) {
  ClientShell::DisableAutoTap();
  UserRepository::Init();
  Await(ServiceLocator::Get<LoginModel>()->Login());
  Await(AreaInformationService::GetUserInfo());
  auto info = AreaInformationService::LatestSystemInfo();
  ASSERT_TRUE(info);
  ASSERT_FALSE(info->domains().web().empty());
  Open<TitleSceneData>();
  ASSERT_TRUE(RunUntil([] {
    auto* title = Find<TitleScenePresenter>();
    return title && title->View()->OnClickedJoinButtonListener.ListenerCount() > 0;
  }));
  Find<TitleScenePresenter>()->View()->OnClickedOfficialButton();
  ASSERT_TRUE(RunUntil([] { return !LoadedPages().empty(); })) << "no official page";
  EXPECT_EQ(LoadedPages(), std::vector<std::string>{info->domains().web() + "?mode=webview"});
}

}  // namespace
}  // namespace hv::testing
