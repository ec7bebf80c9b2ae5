#pragma once
// AreaBuilderBase: builds the area of the current address once, when the area scene
// starts: imports its models through the AreaImporter, registers a spawn point per
// spawn-point node, builds the navigation mesh from the area's colliders (on a worker,
// while the next steps run; the stage waits for it; the same colliders as lately take
// the mesh made then), reads the master data again,
// places the local player, applies the stage environment, hands the media targets
// over and trims the model cache. It publishes the build's progress (never falling,
// below 1 until the end) and its completion. The area scene's own builder component
// derives from it.
//
//   builder->SetAreaImporter(importer);  builder->SetPlayerSpawner(spawner);
//   builder->SetStageManager(stage);     builder->SetSpawnPointTemplate(pointTemplate);
//   auto build = builder->StartAsync();  // once per scene
//   co_await build;                      // the player stands at the spawn point
//
// A failing step ends the build with its error; the flags stay false and what was
// made stays in the scene. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/World/Stage/StageManager.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Async/Task.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class AreaImporter;
class NFTObjectReplacer;
class PlayerSpawner;
class WSClientReceiver;

class AreaBuilderBase : public engine::Behaviour, public engine::Injectable {
 public:
  // From the area's scope (a subclass that injects more hands these on).
  HV_INJECT(AppService<UserRepositorySlot>, AppService<IAreaMasterDataService>, AppService<CacheService>)
  void Construct(UserRepositorySlot* users, IAreaMasterDataService* masterData, CacheService* cache) {
    users_ = users;
    masterData_ = masterData;
    cache_ = cache;
  }

  /* SCENE CONFIGURATION */
  void SetAreaImporter(AreaImporter* importer);
  void SetPlayerSpawner(PlayerSpawner* spawner);
  void SetStageManager(StageManager* stageManager);
  // May stay none: the media step is then skipped.
  void SetNFTObjectReplacer(NFTObjectReplacer* replacer);
  // An object carrying a PlayerSpawnPoint, copied once per spawn-point node.
  void SetSpawnPointTemplate(engine::SceneObject* pointTemplate);
  // The area's room-channel receiver, handed to the stage manager with the lists.
  void SetWSClientReceiver(std::shared_ptr<WSClientReceiver> receiver) { wsClientReceiver_ = std::move(receiver); }

  /* THE BUILD */
  engine::Task<void> StartAsync();

  bool IsComplete() const { return isCompleteReactiveProperty_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> IsCompleteReactiveProperty() const {
    return isCompleteReactiveProperty_.AsReadOnly();
  }
  float LoadingProgress() const { return loadingProgressProperty_.Value(); }
  engine::ReadOnlyReactiveProperty<float> LoadingProgressProperty() const {
    return loadingProgressProperty_.AsReadOnly();
  }
  const std::string& AreaName() const { return areaName_; }
  void SetAreaName(std::string name) { areaName_ = std::move(name); }
  const std::string& CreatorName() const { return creatorName_; }
  void SetCreatorName(std::string name) { creatorName_ = std::move(name); }

  AreaImporter* areaImporter() const { return areaImporter_.Get(); }
  PlayerSpawner* playerSpawner() const { return playerSpawner_.Get(); }
  StageManager* stageManager() const { return stageManager_.Get(); }

  /* STEPS (exposed for tests) */
  // A reported import fraction: at most 0.99, and never below the current value.
  void OnImportProgress(float fraction);
  // What the stage manager switches later, collected from the importers.
  std::shared_ptr<StageEnvironmentLists> CollectEnvironmentLists() const;
  // The area's navigation mesh from its static colliders, made the loop's mesh; none
  // (and a warning) when the area has nothing walkable. The colliders are read at the
  // call; a mesh built lately from the same colliders (engine::NavMeshCache) is taken
  // at once, otherwise the mesh is built on a worker and taken on the main thread once
  // done. Destroying the builder drops a build in flight.
  engine::Task<void> BuildNavigationMeshAsync(std::string areaName);
  bool IsBuildingNavigationMesh() const { return navMeshInFlight_; }
  const std::shared_ptr<engine::NavMesh>& navMesh() const { return navMesh_; }

 protected:
  void OnDestroy() override;

 protected:
  // Progress 1 and complete: the end of the build (a builder that brings its area by
  // other means ends the same way).
  void Complete();

 private:
  void CreateSpawnPoints();

  UserRepositorySlot* users_ = nullptr;
  IAreaMasterDataService* masterData_ = nullptr;
  CacheService* cache_ = nullptr;
  engine::Ref<AreaImporter> areaImporter_;
  engine::Ref<PlayerSpawner> playerSpawner_;
  engine::Ref<StageManager> stageManager_;
  engine::Ref<NFTObjectReplacer> nftObjectReplacer_;
  engine::Ref<engine::SceneObject> spawnPointTemplate_;
  std::shared_ptr<engine::NavMesh> navMesh_;
  std::optional<engine::Task<void>> navigation_;  // the mesh's build, from the models' set-up
  std::shared_ptr<WSClientReceiver> wsClientReceiver_;

  engine::ReactiveProperty<bool> isCompleteReactiveProperty_{false};
  engine::ReactiveProperty<float> loadingProgressProperty_{0.f};
  // Set with completion: the progress value is closed and publishes nothing more.
  bool progressClosed_ = false;
  bool navMeshInFlight_ = false;
  std::string areaName_;
  std::string creatorName_;
};

}  // namespace hv
