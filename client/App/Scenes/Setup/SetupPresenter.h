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

class GFSetupService;
class IAppNotificationService;
class IAvatarRepository;
class IFieldItemRepository;
class IOnlineServices;
class IScreenProjectorManager;
class IUnitRepository;
class IVoiceChat;
class IWebViewManager;
class MobileAuthService;
class SaveDataService;
namespace world {
class DebugService;
}

class SetupPresenter : public SceneBase, public engine::Injectable {
 public:
  static void RegisterScene();

  // The services of the steps, made at their step (making some of them starts their work).
  struct Steps {
    DeferredAppService<MobileAuthService> mobileAuth;
    DeferredAppService<IOnlineServices> online;
    DeferredAppService<GFSetupService> setup;
    DeferredAppService<IUnitRepository> units;
    DeferredAppService<world::DebugService> debug;
    DeferredAppService<IScreenProjectorManager> screenProjectors;
    DeferredAppService<IWebViewManager> webViews;
    DeferredAppService<IVoiceChat> voiceChat;
    DeferredAppService<IAvatarRepository> avatars;
    DeferredAppService<IFieldItemRepository> fieldItems;
    DeferredAppService<IAppNotificationService> notifications;
    DeferredAppService<SaveDataService> saveData;
  };

  // The second start-up phase as this app runs it: deep-link login service, online
  // services' anonymous sign-in, then the framework's title phase; its result.
  static engine::Task<bool> SetupAppAsync(Steps steps);

  // From the scene's SetupLifetimeScope.
  HV_INJECT(LoadAnimationView, AppService<StartupSteps>, AppService<LoginModel>, AppService<SceneService>,
            AppService<DomainService>, AppService<Avatar::Constants>, AppService<DebugMenuService>,
            AppService<AVPlayerService>, AppService<DialogService>, DeferredAppService<MobileAuthService>,
            DeferredAppService<IOnlineServices>, DeferredAppService<GFSetupService>,
            DeferredAppService<IUnitRepository>, DeferredAppService<world::DebugService>,
            DeferredAppService<IScreenProjectorManager>, DeferredAppService<IWebViewManager>,
            DeferredAppService<IVoiceChat>, DeferredAppService<IAvatarRepository>,
            DeferredAppService<IFieldItemRepository>, DeferredAppService<IAppNotificationService>,
            DeferredAppService<SaveDataService>)
  void Construct(LoadAnimationView* view, StartupSteps* steps, LoginModel* login, SceneService* scenes,
                 DomainService* domains, Avatar::Constants* avatars, DebugMenuService* menus, AVPlayerService* av,
                 DialogService* dialogs, DeferredAppService<MobileAuthService> mobileAuth,
                 DeferredAppService<IOnlineServices> online, DeferredAppService<GFSetupService> setup,
                 DeferredAppService<IUnitRepository> units, DeferredAppService<world::DebugService> debug,
                 DeferredAppService<IScreenProjectorManager> screenProjectors,
                 DeferredAppService<IWebViewManager> webViews, DeferredAppService<IVoiceChat> voiceChat,
                 DeferredAppService<IAvatarRepository> avatarRepository,
                 DeferredAppService<IFieldItemRepository> fieldItems,
                 DeferredAppService<IAppNotificationService> notifications,
                 DeferredAppService<SaveDataService> saveData) {
    loadAnimationView_ = view;
    steps_ = steps;
    login_ = login;
    scenes_ = scenes;
    domains_ = domains;
    avatars_ = avatars;
    later_ = {mobileAuth, online, setup, units, debug, screenProjectors, webViews, voiceChat, avatarRepository,
              fieldItems, notifications, saveData};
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
  Steps later_;
  DebugMenuService* menus_ = nullptr;
  AVPlayerService* av_ = nullptr;
  DialogService* dialogs_ = nullptr;
  bool appSetupResult_ = false;
};

}  // namespace hv
