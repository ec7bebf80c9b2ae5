#pragma once
// SetupPresenter: the script of the "Setup" scene. It creates the client-state
// repositories, identifies the device, signs in with the stored token, loads the
// avatar catalog beside the framework's second start-up phase, starts the remaining
// services and opens "Title". A failing step (a failed answer to the sign-in too)
// stops the scene there, the loading icon spinning, until the retry of the start-up
// failure dialog runs it again (StartupSteps).
//
//   hv::SetupPresenter::RegisterScene();
//
// Main thread only.

#include "App/Models/LoginModel.h"
#include "App/Startup/StartupSteps.h"
#include "Base/AppService.h"
#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Widgets/LoadAnimationView.h"
#include "View/Scenes/SceneBase.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

namespace hv {

class SetupPresenter : public SceneBase, public engine::Injectable {
 public:
  static void RegisterScene();

  // The second start-up phase as this app runs it: deep-link login service, online
  // services' anonymous sign-in, then the framework's title phase; its result.
  static engine::Task<bool> SetupAppAsync();

  // From the scene's SetupLifetimeScope. The services of the steps after the sign-in
  // are made at their step: making some of them starts their work.
  HV_INJECT(LoadAnimationView, AppService<StartupSteps>, AppService<LoginModel>, AppService<SceneService>,
            AppService<DomainService>, AppService<Avatar::Constants>, AppService<DebugMenuService>,
            AppService<AVPlayerService>, AppService<DialogService>)
  void Construct(LoadAnimationView* view, StartupSteps* steps, LoginModel* login, SceneService* scenes,
                 DomainService* domains, Avatar::Constants* avatars, DebugMenuService* menus, AVPlayerService* av,
                 DialogService* dialogs) {
    loadAnimationView_ = view;
    steps_ = steps;
    login_ = login;
    scenes_ = scenes;
    domains_ = domains;
    avatars_ = avatars;
    menus_ = menus;
    av_ = av;
    dialogs_ = dialogs;
  }
  bool AppSetupResult() const { return appSetupResult_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();
  // The stored-token sign-in; raises when the server answered with a failure.
  engine::Task<void> SignInAsync();
  // The avatar catalog beside the framework's title phase.
  engine::Task<void> SetupSideBySideAsync();
  // SetupAppAsync, its result kept in appSetupResult_.
  engine::Task<void> RunSetupAppAsync();

  engine::Ref<LoadAnimationView> loadAnimationView_;
  StartupSteps* steps_ = nullptr;
  LoginModel* login_ = nullptr;
  SceneService* scenes_ = nullptr;
  DomainService* domains_ = nullptr;
  Avatar::Constants* avatars_ = nullptr;
  DebugMenuService* menus_ = nullptr;
  AVPlayerService* av_ = nullptr;
  DialogService* dialogs_ = nullptr;
  bool appSetupResult_ = false;
};

}  // namespace hv
