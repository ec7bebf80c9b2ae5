#pragma once
// TitleScenePresenter: the script of the "Title" scene. A join tap prepares the game
// (default avatars, a fresh get-user call, the forced-update check, the account status,
// the deep-link login confirmation, the maintenance check, profile and wallet) and
// then enters the first world: "novim-skyland" in "Base", or the tutorial world in
// "Tutorial" while no tutorial step is completed. A second tap while one runs, or
// after the entry, is ignored. Only an answer that says the account is not active
// leads to "SignUp"; a failed get-user answer frees the tap again for a retry, and a
// failed step also opens the start-up failure dialog, whose retry taps again.
//
// The official-page button opens the web domain of the latest system information;
// the menu's profile button opens the profile dialog.
//
//   hv::TitleScenePresenter::RegisterScene();
//   titleView->OnClickedJoinButton();     // the user's tap
//
// Main thread only.

#include "AV/AudioService.h"
#include "App/Models/LoginModel.h"
#include "App/Models/TitleModel.h"
#include "GameFramework/GFDialogService.h"
#include "App/Scenes/Area/AreaPlayerScript.h"
#include "App/Scenes/Title/TitleSceneView.h"
#include "App/Services/MobileAuthService.h"
#include "App/Startup/StartupSteps.h"
#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/WebView/MaintenanceHandler.h"
#include "View/Scenes/SceneService.h"
#include "View/Scenes/SceneBase.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {


// The world the command line asks the title to enter (hv-client --world): entered in
// place of the first world or the tutorial; empty for the usual entry.
class FirstWorldScript final : public Service<FirstWorldScript> {
 public:
  std::string areaName;
};

class TitleScenePresenter : public SceneBase, public engine::Injectable {
 public:
  // Failure: the server answered get-user with a failure; nothing is known of the account.
  enum class SetUpGameResult { Success = 0, Error = 1, Maintenance = 2, Failure = 3 };

  static void RegisterScene();

  // From the scene's TitleLifetimeScope.
  HV_INJECT(TitleSceneView, OptionalAppService<AreaPlayerScript>, AppService<IWebViewManager>,
            AppService<FirstWorldScript>, AppService<TutorialService>, AppService<StartupSteps>,
            AppService<LoginModel>, AppService<SceneService>, AppService<MobileAuthService>,
            AppService<IAvatarRepository>, AppService<SequentialSceneService>, AppService<SaveDataService>,
            AppService<QKUserDataService>, AppService<UserRepositorySlot>, AppService<GFDialogService>,
            AppService<AudioService>)
  void Construct(TitleSceneView* view, AreaPlayerScript* script, IWebViewManager* webViews, FirstWorldScript* firstWorld,
                 TutorialService* tutorial, StartupSteps* steps, LoginModel* login, SceneService* scenes,
                 MobileAuthService* auth, IAvatarRepository* avatars, SequentialSceneService* areas,
                 SaveDataService* saveData, QKUserDataService* wallet, UserRepositorySlot* user,
                 GFDialogService* gfDialogs, AudioService* audio) {
    gfDialogs_ = gfDialogs;
    audio_ = audio;
    modelServices_ = {avatars, steps, areas, scenes, saveData, wallet, user};
    titleSceneView_ = view;
    script_ = script;
    webViews_ = webViews;
    firstWorld_ = firstWorld;
    tutorial_ = tutorial;
    steps_ = steps;
    login_ = login;
    scenes_ = scenes;
    auth_ = auth;
  }
  TitleSceneView* View() const { return titleSceneView_.Get(); }

  engine::Task<bool> TryLoadAsync();
  engine::Task<SetUpGameResult> SetupGameAsync();

  bool IsLoading() const { return isLoading_; }
  bool IsLoadSuccessful() const { return isLoadSuccessful_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  // The official page in the in-app browser; nothing before a system information.
  void OpenOfficialPage();

  std::shared_ptr<TitleModel> titleModel_;
  TitleModel::Services modelServices_;
  GFDialogService* gfDialogs_ = nullptr;
  AudioService* audio_ = nullptr;
  std::shared_ptr<MaintenanceHandler> maintenanceHandler_;
  engine::Ref<TitleSceneView> titleSceneView_;
  AreaPlayerScript* script_ = nullptr;
  IWebViewManager* webViews_ = nullptr;
  FirstWorldScript* firstWorld_ = nullptr;
  TutorialService* tutorial_ = nullptr;
  StartupSteps* steps_ = nullptr;
  LoginModel* login_ = nullptr;
  SceneService* scenes_ = nullptr;
  MobileAuthService* auth_ = nullptr;
  engine::Disposable maintenanceSubscription_;
  bool isLoading_ = false;
  bool isLoadSuccessful_ = false;
};

}  // namespace hv
