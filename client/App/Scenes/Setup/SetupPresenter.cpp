/*
 * Builds the "Setup" scene and runs start-up as one coroutine, from OnStart through RunAsync to
 * the opening of Title. The parts that can be retried go through StartupSteps: first the sign-in,
 * then the catalog and the title phase together. The title phase leaves its answer in
 * appSetupResult_, which RunAsync reads once that step is over. The services in later_ are reached
 * at their own step, so the order of the calls is also the order in which they start.
 */
#include "App/Scenes/Setup/SetupPresenter.h"

#include "App/Debug/WorldDebugService.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Models/LoginModel.h"
#include "App/Models/SetupModel.h"
#include "App/Services/MobileAuthService.h"
#include "App/Startup/StartupSteps.h"
#include "Base/HVCoreException.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/UI/Customize/OpenCustomizeWindow.h"
#include "Core/UI/Profile/OpenProfileDialog.h"
#include "Core/Players/Avatar/IAvatarRepository.h"
#include "Core/Services/QuarryKnights/IUnitRepository.h"
#include "Core/Services/Notification/IAppNotificationService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/ScreenProjector/IScreenProjectorManager.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/Services/User/UuidService.h"
#include "Core/UI/VoiceChat/IVoiceChat.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "GameFramework/GFSetupService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void SetupPresenter::RegisterScene() {
  const std::string name = "Setup";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("SetupScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    auto* iconObject = engine::SceneObject::Create("LoadingIcon");
    iconObject->transform().SetParent(&root->transform(), false);
    auto* view = root->AddComponent<LoadAnimationView>();
    view->SetLoadingIcon(iconObject);
    root->AddComponent<SetupPresenter>();
    root->AddComponent<SetupLifetimeScope>();
  });
  // The scene's name doubles as its asset address, registered only when the registry has no such
  // key yet.
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void SetupPresenter::OnStart() {
  engine::Debug::Log("scene Setup started");
  RunAsync().Forget();
}

// Takes the steps by value: the coroutine frame keeps its own handles across both awaits and needs
// no presenter. An exception from the online services leaves at the first await, so the title
// phase is then not begun.
engine::Task<bool> SetupPresenter::SetupAppAsync(Steps steps) {
  steps.mobileAuth->Initialize();
  auto online = steps.online->SetupAsync();
  co_await online;
  auto phase = steps.setup->SetupAppTitleAsync(false, false);
  bool result = co_await phase;
  co_return result;
}

// Turns the bool task into a void one, so that it fits in the same list as the catalog load.
engine::Task<void> SetupPresenter::RunSetupAppAsync() {
  auto phase = SetupAppAsync(later_);
  appSetupResult_ = co_await phase;
}

engine::Task<void> SetupPresenter::SignInAsync() {
  auto* model = login_;
  auto login = model->Login();
  co_await login;
  // A failed answer says nothing about the account: the stored token stays for the retry.
  if (!model->IsSuccess()) throw HVCoreException("The server did not sign the device in");
}

engine::Task<void> SetupPresenter::SetupSideBySideAsync() {
  // A retry runs this again, so the old answer must go: if the title phase gave true but the
  // catalog failed, that true must not outlive the failed attempt.
  appSetupResult_ = false;
  std::vector<engine::Task<void>> sideBySide;
  sideBySide.push_back(SetupModel::LoadAvatarCatalog(avatars_, domains_));
  sideBySide.push_back(RunSetupAppAsync());
  auto both = engine::WhenAll(std::move(sideBySide));
  co_await both;
}

engine::Task<void> SetupPresenter::RunAsync() {
  if (auto* view = loadAnimationView_.Get()) view->Play();
  SetupModel::Init(later_.avatars, later_.fieldItems, later_.voiceChat);
  ApiParameter::SetValue(ApiParameter::UUIDKey, UuidService::GetUuid());
  ApiParameter::SetValue(ApiParameter::BundleIdKey, engine::Application::Instance().identifier());

  auto* steps = steps_;
  // The step gets a function and not a task, because a finished coroutine cannot be run again:
  // each attempt calls it for a new one.
  auto signingIn = steps->RunAsync("sign-in", [this] { return SignInAsync(); }, DestroyToken());
  if (!co_await signingIn) co_return;
  auto setting = steps->RunAsync("avatar catalog and title phase", [this] { return SetupSideBySideAsync(); },
                                 DestroyToken());
  if (!co_await setting) co_return;

  // A false answer throws nothing, so it is handled here: the icon stops and none of the services
  // below is started.
  if (!appSetupResult_) {
    if (auto* view = loadAnimationView_.Get()) view->Kill();
    co_return;
  }
  later_.units->Init();
  later_.debug->AddDebugMenu();
  OpenProfileDialog::AddDebugMenu(*menus_, dialogs_);
  OpenCustomizeWindow::AddDebugMenu(*menus_, av_, dialogs_);
  later_.screenProjectors->Init();
  // Not awaited: Title may open before the web views are ready.
  later_.webViews->Initialize().Forget();
  later_.voiceChat->InitAgora();
  later_.avatars->InitializeMasterData();
  later_.notifications->Init();

  auto* saveData = later_.saveData.Get();
  // With nothing stored the default true counts as a first play, and false is saved. The next
  // start loads false and writes nothing.
  if (saveData->Load<bool>(UserDataKey::GetIsFirstPlayKey(), true)) {
    saveData->Save<bool>(UserDataKey::GetIsFirstPlayKey(), false);
  }
  SetupModel::LoadTitle(*scenes_);
}

}  // namespace hv
