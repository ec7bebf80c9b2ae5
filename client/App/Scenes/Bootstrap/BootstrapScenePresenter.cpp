/*
 * Registers the first scene and runs the app's start-up inside it. The scene's builder puts the
 * presenter and its lifetime scope on one root object; once started, the presenter sets the
 * production domain, awaits the chain of start-up steps and moves on to the next scene only when
 * that chain returns true. The catalog list lives in the service locator rather than in the
 * presenter, so it can be filled before the scene exists, and it has to be filled before the chain
 * reaches the catalogs.
 */
#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"

#include "AV/AudioSettingsService.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Startup/StartupSteps.h"
#include "Base/ApplicationService.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Scenes/SetupSceneData.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Room/ServerClock/IAreaSceneLoads.h"
#include "Core/Room/ServerClock/IServerClock.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/Services/User/UserProfileService.h"
#include "GameFramework/GFSetupService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

namespace hv {

namespace {
// The catalogs SetStartupCatalogs chose, one list per locator.
class StartupCatalogList : public Service<StartupCatalogList> {
 public:
  std::vector<std::string> locations;
};
// Hands out the list itself, not a copy: SetStartupCatalogs assigns through this reference, and a
// caller holding the result of StartupCatalogLocations sees a later change.
std::vector<std::string>& StartupCatalogs() { return ServiceLocator::Get<StartupCatalogList>()->locations; }
}  // namespace

void BootstrapModel::SetupApiParameter(ApplicationService* application) {
  // The version is read before any of the three is written.
  std::string version = application->GetCurrentInternalVersion();
  ApiParameter::SetValue(ApiParameter::PlatformKey, "android");
  ApiParameter::SetValue(ApiParameter::VersionKey, version);
  ApiParameter::SetValue(ApiParameter::BundleIdKey, engine::Application::Instance().identifier());
}

void BootstrapModel::ReplaceScene(SceneService* scenes) {
  scenes->ReplaceSceneAsync(std::make_shared<SetupSceneData>()).Forget();
}

void BootstrapScenePresenter::RegisterScene() {
  const std::string& name = BootstrapSceneData::Name;
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("BootstrapScene");
    // The start-up failure dialog opens under its "UI" root.
    dialog_templates::BuildUIRoot();
    root->AddComponent<ApplicationEnvironmentView>();
    root->AddComponent<BootstrapScenePresenter>();
    root->AddComponent<BootstrapLifetimeScope>();
  });
  // The scene's name doubles as its address. The check lets RegisterScene run again without adding
  // the same key twice.
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void BootstrapScenePresenter::SetStartupCatalogs(std::vector<std::string> locations) {
  // Replaces the whole list instead of appending, so an empty vector clears an earlier choice.
  StartupCatalogs() = std::move(locations);
}

const std::vector<std::string>& BootstrapScenePresenter::StartupCatalogLocations() { return StartupCatalogs(); }

void BootstrapScenePresenter::OnStart() {
  engine::Debug::Log("scene {} started", BootstrapSceneData::Name);
  RunAsync().Forget();
}

engine::Task<void> BootstrapScenePresenter::RunAsync() {
  // The desktop build has no on-screen developer console or pipeline debug panel to
  // switch off.
  domains_->Initialize(AppEnvironment::Production);
  // Copied to a local because the presenter may be destroyed during the wait below; after it, no
  // member is read.
  auto* scenes = scenes_;
  auto setting = SetupAppAsync(DestroyToken());
  if (!co_await setting) co_return;
  BootstrapModel::ReplaceScene(scenes);
}

// Static, with the location taken by value: the coroutine owns its string across the wait and
// needs no living presenter.
engine::Task<void> BootstrapScenePresenter::LoadStartupCatalogAsync(std::string location) {
  auto loading = engine::AssetRegistry::Instance().LoadCatalogAsync(location);
  std::string id = co_await loading;
  engine::Debug::Log("content catalog '{}' loaded", id);
}

engine::Task<bool> BootstrapScenePresenter::SetupAppAsync(engine::CancellationToken ct) {
  // A failed step is retried alone: the steps before it have done their part.
  // Read before the first wait: the scene may go while one runs.
  auto* steps = steps_;
  auto* application = application_;
  auto* audioSettings = audioSettings_;
  auto* settings = settings_;
  const Steps later = later_;
  engine::Time::SetTargetFrameRate(30);
  // The lambda holds its own copy of the deferred handle and calls InitializeAsync each time it is
  // invoked, so a retry starts a new attempt instead of awaiting the failed one again. The steps
  // below follow the same pattern.
  auto online = steps->RunAsync(
      "online services", [services = later.online] { return services->InitializeAsync(); }, ct);
  if (!co_await online) co_return false;

  // A copy, since SetStartupCatalogs could replace the shared vector during one of the waits and
  // leave the loop with dangling iterators.
  const std::vector<std::string> catalogs = StartupCatalogs();
  for (const std::string& location : catalogs) {
    // Each catalog is a step of its own: if the second of two fails, the retry loads only the
    // second. They load one after another, in list order.
    auto loading = steps->RunAsync(
        "content catalog", [location] { return LoadStartupCatalogAsync(location); }, ct);
    if (!co_await loading) co_return false;
  }
  auto framework = steps->RunAsync(
      "framework start-up", [setup = later.framework] { return setup->SetupAppBootstrapAsync(); }, ct);
  if (!co_await framework) co_return false;

  // Has to come before the master data step, the first server request of a launch, so that the
  // parameters are in place by then.
  BootstrapModel::SetupApiParameter(application);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  auto cache = steps->RunAsync(
      "file cache", [files = later.cache] { return files->InitializeAsync(); }, ct);
  if (!co_await cache) co_return false;
  // The clock and profile calls run directly, not through StartupSteps, so no retry is offered for
  // them.
  later.clock->Initialize(later.areaLoads.Get());
  later.profiles->Initialize();
  // The character's gravity watch and its start-up respawn block, once per run.
  NormalMovement::Init(later.respawn.Get(), later.movement.Get(), later.physics.Get());

  // Written on every launch; the user's own volumes are other keys.
  audioSettings->SetDefaultBGMVolume(0.5f);
  audioSettings->SetDefaultSEVolume(0.5f);
  settings->SetFloat(SettingsKey::DefaultVoiceVolume, 0.5f);
  settings->SetFloat(SettingsKey::DefaultScreenVolume, 0.5f);

  auto master = steps->RunAsync(
      "master data", [ct, masterData = later.masterData] { return masterData->GetAndCacheMasterData(ct); }, ct);
  // The last step's result is the result of the whole chain: false here keeps RunAsync from
  // changing the scene, just like a false from an earlier step.
  co_return co_await master;
}

}  // namespace hv
