#pragma once
// LogoutPresenter: the logout button's component. Shown only while the Logout gate is
// open; a click asks for confirmation, and OK forgets the account on this device and
// opens the sign-up scene. The server account is untouched.
//
//   auto* logout = button->object().AddComponent<hv::LogoutPresenter>();
//   logout->logoutButton = engine::Ref<engine::Button>(button);
//   // the HUD's scope calls Construct(...)

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/DeepLink/DeepLinkService.h"
#include "Core/Services/Function/LockFunctionService.h"
#include "Core/Services/Notification/PushMessagingService.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Localize/ILocalizationService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class LogoutPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // What the confirmation and the logout use; app services, so they outlive both.
  struct Services {
    DialogService* dialogs = nullptr;
    ILocalizationService* texts = nullptr;
    PushMessagingService* push = nullptr;
    SettingsService* settings = nullptr;
    DeepLinkService* deepLinks = nullptr;
    IOnlineServices* online = nullptr;
    SceneService* scenes = nullptr;
  };
  HV_INJECT(AppService<LockFunctionService>, AppService<DialogService>, AppService<ILocalizationService>,
            AppService<PushMessagingService>, AppService<SettingsService>, AppService<DeepLinkService>,
            AppService<IOnlineServices>, AppService<SceneService>)
  // Shows the button only while the Logout gate is open.
  void Construct(LockFunctionService* locks, DialogService* dialogs, ILocalizationService* texts,
                 PushMessagingService* push, SettingsService* settings, DeepLinkService* deepLinks,
                 IOnlineServices* online, SceneService* scenes);

  engine::Ref<engine::Button> logoutButton;
  void OnStart() override;
  // Starts the confirmation without waiting.
  void OnSelectedButton();
  // Deletes every stored preference and the stored token, forgets the deep link and
  // the online-services sign-in, resets the session, the user repository and the
  // request parameters (keeping platform, version, bundle id and the device "id"),
  // then replaces the scene by "SignUp" without waiting.
  static void Logout(const Services& services);

 private:
  Services services_;
};

}  // namespace hv
