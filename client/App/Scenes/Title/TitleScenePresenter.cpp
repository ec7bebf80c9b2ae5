/*
 * Builds the "Title" scene and runs the way from a tap on it into a world. OnStart connects the
 * view's join listener to TryLoadAsync, which lets SetupGameAsync check login, account, update and
 * maintenance, and then has TitleModel load an area or the tutorial. Only SetUpGameResult::Success
 * goes on to a world; the other results end the run on the title or on the way to sign-up.
 * isLoading_ and isLoadSuccessful_ are shared by all runs and keep them from overlapping.
 */
#include "App/Scenes/Title/TitleScenePresenter.h"

#include "App/Data/BGMID.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Models/LoginModel.h"
#include "App/Models/TitleModel.h"
#include "App/Scenes/Area/AreaPlayerScript.h"
#include "App/Scenes/StartScreenParts.h"
#include "App/Services/AppUpdateHandler.h"
#include "App/Services/MobileAuthService.h"
#include "App/Shell/AppQuitPresenter.h"
#include "App/Startup/StartupSteps.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Address/Address.h"
#include "Core/Records/Scenes/SignUpSceneData.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/UI/Profile/OpenProfileDialog.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/Image.h"

namespace hv {

// Registers a builder under the scene's name; the objects are made when that builder runs, not by
// this call.
void TitleScenePresenter::RegisterScene() {
  const std::string name = "Title";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("TitleScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    // The fade transition to the tutorial stacks its camera over this one.
    engine::SceneObject::Create("TitleCamera")->AddComponent<engine::Camera>();
    using namespace dialog_templates;
    auto* canvas = start_screen::MakeCanvas("TitleCanvas", root);
    start_screen::MakeBackdrop(canvas);
    // The title window: the tap area over the whole screen and the blinking label.
    auto* titleWindow = MakeRect("TitleWindow", canvas);
    Stretch(titleWindow);
    titleWindow->AddComponent<engine::CanvasGroup>();
    auto* titleFade = titleWindow->AddComponent<EasyFadeUIView>();
    titleFade->SetInitDisplay(true);
    auto* join = MakeRect("JoinButton", titleWindow);
    Stretch(join);
    // Alpha 0: the tap area covers the whole window without hiding the picture.
    join->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    auto* joinButton = join->AddComponent<engine::Button>();
    // The first world's name over the picture, a shadow under it for the bright sky.
    for (const bool shadow : {true, false}) {
      // The shadow is made first, so the name made after it lies on top.
      auto* logo = start_screen::MakeText(titleWindow, shadow ? "LogoShadow" : "Logo", "WORLD_NAME_NOVIM_SKYLAND",
                                          {shadow ? 3.f : 0.f, shadow ? -4.f : 0.f}, {680, 120}, 84);
      logo->SetBold(true);
      logo->SetAutoSize(true, 40, 84);
      if (shadow) logo->SetColor({0.08f, 0.08f, 0.2f, 0.45f});
      Rect(&logo->object()).SetAnchors({0.5f, 1}, {0.5f, 1});
      // The offset is added, not set, so the shadow keeps its shift: from {3, -4} it comes to {3,
      // -164}, the name from {0, 0} to {0, -160}, now measured from the top edge.
      Rect(&logo->object()).SetAnchoredPosition(Rect(&logo->object()).anchoredPosition() + engine::Vector2{0, -160});
    }
    auto* tapText = start_screen::MakeText(titleWindow, "TapToStart", "TITLE_TAP_TO_START", {0, 0}, {600, 80}, 40);
    // Deep blue on the picture's pale clouds.
    tapText->SetColor(engine::Color8(34, 44, 104, 255).ToColor());
    tapText->SetBold(true);
    auto* label = &tapText->object();
    Rect(label).SetAnchors({0.5f, 0}, {0.5f, 0});
    // Measured from the bottom edge because of the anchors above, so the label keeps its height
    // over the edge on any screen.
    Rect(label).SetAnchoredPosition({0, 120});
    // The settings button (faded with the title) and the menu with the links, the
    // profile and the quit.
    const auto menu = start_screen::MakeSettingsMenu(titleWindow, canvas, {340, 420});
    auto* settings = menu.button;
    auto* menuWindow = menu.window;
    auto* menuFade = menu.fade;
    // The four buttons stand 100 apart and are 72 high, which leaves gaps of 28. The outer ones
    // reach 150 + 36 = 186 from the centre, inside the 210 of the 420 high panel.
    auto* profile = start_screen::MakeTextButton(menuWindow, "OpenProfileButton", "TITLE_MENU_PROFILE", {0, 150}, {280, 72});
    profile->owner()->AddComponent<OpenProfileDialog>()->SetOpenProfileButton(profile);
    auto* twitter = start_screen::MakeTextButton(menuWindow, "TwitterButton", "TITLE_MENU_TWITTER", {0, 50}, {280, 72});
    auto* official = start_screen::MakeTextButton(menuWindow, "OfficialButton", "TITLE_MENU_OFFICIAL", {0, -50}, {280, 72});
    // Quitting asks first; the presenter hides its button, which the desktop build shows.
    auto* quit = AppQuitPresenter::BuildQuitButton(menuWindow, {0, -150});
    start_screen::Dress(quit, "TITLE_MENU_QUIT", {280, 72});
    quit->object().SetActive(true);
    auto* icon = engine::SceneObject::Create("LoadingIcon");
    icon->transform().SetParent(&root->transform(), false);
    auto* loading = root->AddComponent<LoadAnimationView>();
    loading->SetLoadingIcon(icon);
    auto* view = root->AddComponent<TitleSceneView>();
    view->SetTapToStartText(label);
    view->SetWindows(titleFade, menuFade);
    view->SetButtons(joinButton, settings, twitter, official);
    root->AddComponent<TitleScenePresenter>();
    // The scope supplies the Construct arguments of the view and the presenter, so it is added
    // after both.
    root->AddComponent<TitleLifetimeScope>();
    // Puts the view into its idle state: label shown, loading flag off.
    view->KillLoadingAnimation();
  });
  // The check keeps a repeated registration from adding the address twice.
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

namespace {

constexpr float kTitleMusicVolume = 0.6f;
// Used both for the start of the track and for its stop before a world is entered.
constexpr float kTitleMusicFadeSeconds = 1.f;

// Plays the taps one after another, each awaited before the next starts. The list is taken by
// value because the coroutine outlives the caller's statement; its names can therefore be moved
// out without touching the script's own list.
engine::Task<void> PlayTitleTaps(std::vector<std::string> taps, engine::CancellationToken ct) {
  for (std::string& name : taps) {
    auto tapping = ScriptedTapAsync(std::move(name), ct);
    co_await tapping;
  }
}

}  // namespace

void TitleScenePresenter::OnStart() {
  engine::Debug::Log("scene Title started");
  // The app's own track from the title on (through sign-up and naming, which come back
  // here without restarting it) until a world plays its own.
  if (audio_) audio_->PlayAppBGM(BGMID::Bgm01, kTitleMusicVolume, kTitleMusicFadeSeconds);
  // The script is an optional service, so null is a normal case and means no scripted taps.
  if (auto* script = script_; script && !script->titleTaps.empty()) {
    PlayTitleTaps(script->titleTaps, DestroyToken()).Forget();
  }
  maintenanceHandler_ = std::make_shared<MaintenanceHandler>(*webViews_);
  if (auto* view = titleSceneView_.Get()) {
    // The listeners hold a Ref and look it up at each call, so a click that comes after the
    // presenter is gone does nothing.
    engine::Ref<TitleScenePresenter> self(this);
    view->OnClickedJoinButtonListener
        .AddListener([self] {
          if (auto* presenter = self.Get()) presenter->TryLoadAsync().Forget();
        })
        .AddTo(this);
    view->OnClickedOfficialButtonAsObservable()
        .Subscribe([self](engine::Unit) {
          if (auto* presenter = self.Get()) presenter->OpenOfficialPage();
        })
        .AddTo(*this);
    engine::Ref<TitleSceneView> viewRef = titleSceneView_;
    // SetupGameAsync runs its maintenance check on this same handler, so the view hides and shows
    // the title window along with the dialog.
    maintenanceSubscription_ = maintenanceHandler_->IsShowMaintenanceDialog().Subscribe([viewRef](bool shown) {
      if (auto* v = viewRef.Get()) v->UpdatedMaintenanceDialogStatus(shown);
    });
  }
}

// The click subscriptions are tied to their owner through AddTo; this one is held in a member and
// has to be ended by hand.
void TitleScenePresenter::OnDestroy() {
  maintenanceSubscription_.Dispose();
}

void TitleScenePresenter::OpenOfficialPage() {
  auto info = AreaInformationService::LatestSystemInfo();
  if (!info) return;
  // The query is appended as it is, so the domain must come without one of its own.
  webViews_->OpenConstantSizeWebView(info->domains().web() + "?mode=webview", DestroyToken());
}

// Gives true only when the load of a world came to its end. An ignored tap, a setup that stopped
// early and a declined retry all give false.
engine::Task<bool> TitleScenePresenter::TryLoadAsync() {
  if (isLoading_ || isLoadSuccessful_) co_return false;
  isLoading_ = true;
  if (auto* view = titleSceneView_.Get()) view->PlayLoadingAnimation();
  // A model already in the locator is used again; a new one is made only when there is none.
  titleModel_ = ModelLocator::Get<TitleModel>();
  if (!titleModel_) {
    titleModel_ = std::make_shared<TitleModel>(modelServices_);
    ModelLocator::Set<TitleModel>(titleModel_, true);
  }

  // C++ allows no co_await inside a catch block, so the exception is kept here and the retry
  // dialog is awaited after the try.
  std::exception_ptr failure;
  try {
    auto preparing = SetupGameAsync();
    SetUpGameResult result = co_await preparing;
    if (result != SetUpGameResult::Success) {
      isLoading_ = false;
      // Error is left out: on the way to sign-up the scene is being replaced, and after the login
      // confirmation SetupGameAsync has stopped the icon itself.
      if (result == SetUpGameResult::Maintenance || result == SetUpGameResult::Failure) {
        if (auto* view = titleSceneView_.Get()) view->KillLoadingAnimation();
      }
      co_return false;
    }
    auto detail = AreaInformationService::LatestUserInfo();
    // One completed step is enough. Missing user information or a missing tutorial entry counts as
    // not done and leads to the tutorial.
    bool tutorialDone = detail && detail->has_functions() && detail->functions().has_tutorial() &&
                        detail->functions().tutorial().completedids_size() > 0;
    // The entry replaces this scene: its wait then ends with the title, the entry goes on.
    // The world plays its own music, or none.
    if (audio_) audio_->StopBGM(kTitleMusicFadeSeconds);
    const std::string chosen = firstWorld_->areaName;
    // A world from the command line wins even over an unfinished tutorial.
    if (!chosen.empty()) {
      auto loading = titleModel_->LoadAreaAsync(chosen);
      co_await loading;
    } else if (tutorialDone) {
      auto loading = titleModel_->LoadAreaAsync(std::string(Address::DefaultAreaName));
      co_await loading;
    } else {
      // Set before the load starts, so the tutorial world finds the flag in place.
      tutorial_->SetIsTutorial(true);
      auto loading = titleModel_->LoadTutorialAsync();
      co_await loading;
    }
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is no failure to retry: the flag is freed and the exception goes on to the
    // caller without a dialog.
    isLoading_ = false;
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failed step must not leave the title deaf: the next tap tries again, and so
    // does the retry of the start-up failure dialog.
    isLoading_ = false;
    if (auto* view = titleSceneView_.Get()) view->KillLoadingAnimation();
    auto offering = steps_->OfferRetryAsync("title", failure, DestroyToken());
    if (!co_await offering) co_return false;
    // Gets past the guard at the top only because isLoading_ was cleared before the dialog. If
    // another tap began a run meanwhile, this call returns false.
    auto retrying = TryLoadAsync();
    co_return co_await retrying;
  }
  isLoading_ = false;
  // Nothing in this class sets it back, so one presenter enters a world at most once.
  isLoadSuccessful_ = true;
  co_return true;
}

// Runs the checks in order, and each may end the run early. titleModel_ must be set before the
// call, as TryLoadAsync does.
engine::Task<TitleScenePresenter::SetUpGameResult> TitleScenePresenter::SetupGameAsync() {
  if (!login_->IsSuccess()) co_return SetUpGameResult::Error;
  const engine::CancellationToken ct = DestroyToken();

  auto unlocking = titleModel_->UnlockAllDefaultAvatars(ct);
  co_await unlocking;
  auto fetching = AreaInformationService::GetUserInfo(ct);
  if (!co_await fetching) {
    // A failed answer is no word on the account (its note is shown): tap to ask again.
    engine::Debug::Log("the server answered get-user with a failure: the title waits for another tap");
    co_return SetUpGameResult::Failure;
  }
  auto info = AreaInformationService::LatestSystemInfo();
  auto detail = AreaInformationService::LatestUserInfo();
  // A copy held by the coroutine, so it stays valid and unchanged across the waits below; without
  // system information the checks get an empty message.
  proto::SystemInfo systemInfo = info ? *info : proto::SystemInfo();

  // Awaited before the account status is looked at, so an update is also offered to someone who
  // still has to sign up.
  auto updating = AppUpdateHandler::ShowAppUpdateDialogIfNeededAsync(gfDialogs_, systemInfo, ct);
  co_await updating;

  login_->ApplyUsernameIfRegistered(detail.get());
  if (AreaInformationService::LatestUserStatus() != proto::USER_STATUS_ACTIVE) {
    engine::Debug::Log("the account is not active: on to SignUp");
    // Not awaited, because the new scene replaces the one this coroutine belongs to.
    scenes_->ReplaceSceneAsync(std::make_shared<SignUpSceneData>()).Forget();
    co_return SetUpGameResult::Error;
  }
  // Reached by active accounts only, unlike the user name above.
  login_->SetUserData(detail.get());

  auto* auth = auth_;
  if (auth->IsLatestCommandMobileAuth() && !auth->AlreadyCheckedMobileLogin()) {
    auto confirming = auth->OpenLoginConfirmDialogIfNeededAsync();
    co_await confirming;
    // The run ends here with Error and the title is made ready again. The next tap finds the mark
    // set, skips this branch and goes on to the maintenance check.
    auth->SetAlreadyCheckedMobileLogin();
    if (auto* view = titleSceneView_.Get()) {
      view->SetTitleUIDisplayed(true);
      view->KillLoadingAnimation();
    }
    co_return SetUpGameResult::Error;
  }
  // Marked on the ordinary way too, so later taps do not bring up the confirmation.
  auth->SetAlreadyCheckedMobileLogin();

  std::shared_ptr<MaintenanceHandler> handler = maintenanceHandler_;
  // Covers a call before OnStart; the view does not follow the state of a handler made here.
  if (!handler) handler = std::make_shared<MaintenanceHandler>(*webViews_);
  auto checking = handler->ShowMaintenanceDialogIfNeededAsync(systemInfo, ct, 1800, 940);
  bool shown = co_await checking;
  if (shown) {
    engine::Debug::Log("the server reports maintenance: the information page is shown");
    co_return SetUpGameResult::Maintenance;
  }
  // Neither call is awaited, so the entry does not wait for profile or wallet.
  titleModel_->GetProfileAsync();
  titleModel_->GetWalletInfoAsync();
  co_return SetUpGameResult::Success;
}

}  // namespace hv
