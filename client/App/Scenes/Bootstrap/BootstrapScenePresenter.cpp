#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"

#include "Core/Service/Online/IOnlineServices.h"
#include "Core/Service/ServerClock/IServerClock.h"
#include "AV/AudioSettingsService.h"
#include "Base/ApplicationService.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Data/ApiParameter.h"
#include "Core/Data/DomainService.h"
#include "Core/Data/Scenes/SetupSceneData.h"
#include "Core/Service/Cache/CacheService.h"
#include "Core/Service/QK/QKMasterDataService.h"
#include "Core/Service/User/UserProfileService.h"
#include "GameFramework/GFSetupService.h"
#include "View/Scenes/SceneService.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

namespace hv {

namespace {
std::vector<std::string>& StartupCatalogs() {
  static std::vector<std::string> locations;
  return locations;
}
}  // namespace

void BootstrapModel::SetupApiParameter() {
  // The version is read before any of the three is written.
  std::string version = ServiceLocator::Get<ApplicationService>()->GetCurrentInternalVersion();
  ApiParameter::SetValue(ApiParameter::PlatformKey, "android");
  ApiParameter::SetValue(ApiParameter::VersionKey, version);
  ApiParameter::SetValue(ApiParameter::BundleIdKey, engine::Application::Instance().identifier());
}

void BootstrapModel::ReplaceScene() {
  ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<SetupSceneData>()).Forget();
}

void BootstrapScenePresenter::RegisterScene() {
  const std::string& name = BootstrapSceneData::Name;
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("BootstrapScene");
    root->AddComponent<ApplicationEnvironmentView>();
    root->AddComponent<BootstrapScenePresenter>();
    root->AddComponent<BootstrapLifetimeScope>();
  });
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void BootstrapScenePresenter::SetStartupCatalogs(std::vector<std::string> locations) {
  StartupCatalogs() = std::move(locations);
}

void BootstrapScenePresenter::OnStart() {
  engine::Debug::Log("scene {} started", BootstrapSceneData::Name);
  RunAsync().Forget();
}

engine::Task<void> BootstrapScenePresenter::RunAsync() {
  // The desktop build has no on-screen developer console or pipeline debug panel to
  // switch off.
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Production);
  auto setting = SetupAppAsync();
  co_await setting;
  BootstrapModel::ReplaceScene();
}

engine::Task<void> BootstrapScenePresenter::SetupAppAsync() {
  engine::Time::SetTargetFrameRate(30);
  auto online = ServiceLocator::Get<IOnlineServices>()->InitializeAsync();
  co_await online;

  for (std::string location : StartupCatalogs()) {
    auto loading = engine::AssetRegistry::Instance().LoadCatalogAsync(location);
    std::string id = co_await loading;
    engine::Debug::Log("content catalog '{}' loaded", id);
  }
  auto framework = ServiceLocator::Get<GFSetupService>()->SetupAppBootstrapAsync();
  co_await framework;

  BootstrapModel::SetupApiParameter();
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  auto cache = ServiceLocator::Get<CacheService>()->InitializeAsync();
  co_await cache;
  ServiceLocator::Get<IServerClock>()->Initialize();
  ServiceLocator::Get<UserProfileService>()->Initialize();

  // Written on every launch; the user's own volumes are other keys.
  auto* audioSettings = ServiceLocator::Get<AudioSettingsService>();
  audioSettings->SetDefaultBGMVolume(0.5f);
  audioSettings->SetDefaultSEVolume(0.5f);
  auto* settings = ServiceLocator::Get<SettingsService>();
  settings->SetFloat(SettingsKey::DefaultVoiceVolume, 0.5f);
  settings->SetFloat(SettingsKey::DefaultScreenVolume, 0.5f);

  auto master = ServiceLocator::Get<QKMasterDataService>()->GetAndCacheMasterData();
  co_await master;
}

}  // namespace hv
