#pragma once
// BootstrapScenePresenter: the script of the first scene, "Bootstrap". It brings the
// app-wide services up in a fixed order, fetches the fortress game's master data (the
// first server request of a launch) and replaces itself with "Setup". Nothing waits
// for the user unless a step fails: the start then waits at that step for the retry
// of the start-up failure dialog (StartupSteps).
//
//   hv::BootstrapScenePresenter::SetStartupCatalogs({server + "/content/audio/catalog.json"});
//   hv::BootstrapScenePresenter::RegisterScene();
//   scenes->ReplaceSceneAsync(std::make_shared<hv::BootstrapSceneData>());
//
// Main thread only.

#include "AV/AudioSettingsService.h"
#include "App/Startup/StartupSteps.h"
#include "Base/AppService.h"
#include "Base/ApplicationService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "View/Scenes/ISceneData.h"
#include "View/Scenes/SceneBase.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <string>
#include <vector>

namespace hv {

class CacheService;
class GFSetupService;
class IOnlineServices;
class IAreaSceneLoads;
class IServerClock;
class PhysicsService;
class QKMasterDataService;
class RespawnAvailability;
class UserProfileService;
class VerticalMovementParameters;

class BootstrapSceneData final : public ISceneData {
 public:
  static inline const std::string Name = "Bootstrap";
  std::string SceneName() const override { return Name; }
};

// A view without fields or operations; the scene holds it.
class ApplicationEnvironmentView : public engine::Behaviour {};

// The two steps of the bootstrap that touch shared state.
class BootstrapModel {
 public:
  BootstrapModel() = delete;
  // "platform" = "android", "version" = the internal version, "bundle_id" = the app id.
  static void SetupApiParameter(ApplicationService* application);
  // On to "Setup", without a transition; not awaited.
  static void ReplaceScene(SceneService* scenes);
};

class BootstrapScenePresenter : public SceneBase, public engine::Injectable {
 public:
  static void RegisterScene();
  // From the scene's BootstrapLifetimeScope. What the start-up steps use is made at its
  // step (handed in deferred): some services read the content catalogs loaded before them.
  struct Steps {
    DeferredAppService<IOnlineServices> online;
    DeferredAppService<GFSetupService> framework;
    DeferredAppService<CacheService> cache;
    DeferredAppService<IServerClock> clock;
    DeferredAppService<IAreaSceneLoads> areaLoads;  // which the clock follows
    DeferredAppService<UserProfileService> profiles;
    DeferredAppService<QKMasterDataService> masterData;
    // The character's gravity watch and start-up respawn block.
    DeferredAppService<RespawnAvailability> respawn;
    DeferredAppService<VerticalMovementParameters> movement;
    DeferredAppService<PhysicsService> physics;
  };
  HV_INJECT(AppService<DomainService>, AppService<StartupSteps>, AppService<SceneService>,
            AppService<ApplicationService>, AppService<AudioSettingsService>, AppService<SettingsService>,
            DeferredAppService<IOnlineServices>, DeferredAppService<GFSetupService>, DeferredAppService<CacheService>,
            DeferredAppService<IServerClock>, DeferredAppService<IAreaSceneLoads>, DeferredAppService<UserProfileService>,
            DeferredAppService<QKMasterDataService>, DeferredAppService<RespawnAvailability>,
            DeferredAppService<VerticalMovementParameters>, DeferredAppService<PhysicsService>)
  void Construct(DomainService* domains, StartupSteps* steps, SceneService* scenes, ApplicationService* application,
                 AudioSettingsService* audioSettings, SettingsService* settings,
                 DeferredAppService<IOnlineServices> online, DeferredAppService<GFSetupService> framework,
                 DeferredAppService<CacheService> cache, DeferredAppService<IServerClock> clock,
                 DeferredAppService<IAreaSceneLoads> areaLoads, DeferredAppService<UserProfileService> profiles,
                 DeferredAppService<QKMasterDataService> masterData, DeferredAppService<RespawnAvailability> respawn,
                 DeferredAppService<VerticalMovementParameters> movement, DeferredAppService<PhysicsService> physics) {
    domains_ = domains;
    steps_ = steps;
    scenes_ = scenes;
    application_ = application;
    audioSettings_ = audioSettings;
    settings_ = settings;
    later_ = {online, framework, cache, clock, areaLoads, profiles, masterData, respawn, movement, physics};
  }
  // Content catalogs loaded before the framework's first phase, whose services read
  // them (the audio catalog before the audio service). Empty: none.
  static void SetStartupCatalogs(std::vector<std::string> locations);
  static const std::vector<std::string>& StartupCatalogLocations();

  static AppEnvironment GetEnvironmentFromDefines() { return AppEnvironment::Production; }
  // Frame rate, online services, the framework's first phase, API parameters, screen,
  // file cache, server clock, profile icons, default volumes, master data; false when a
  // failed step could not be offered for a retry.
  engine::Task<bool> SetupAppAsync(engine::CancellationToken ct);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();
  static engine::Task<void> LoadStartupCatalogAsync(std::string location);

  DomainService* domains_ = nullptr;
  StartupSteps* steps_ = nullptr;
  SceneService* scenes_ = nullptr;
  ApplicationService* application_ = nullptr;
  AudioSettingsService* audioSettings_ = nullptr;
  SettingsService* settings_ = nullptr;
  Steps later_;
};

}  // namespace hv
