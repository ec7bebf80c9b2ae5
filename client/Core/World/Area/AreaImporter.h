#pragma once
// AreaImporter: loads an area's models and sets up every node of them: collision
// shapes, remote-control groups, spawn points, materials, stage objects, gimmicks,
// warp gates to other areas, framed-art targets and platform visibility. A component of the area scene; the
// area scene's importer scope hands it the gimmick and stage importers.
//
//   importer->SetWrapper(wrapper);                        // parent of every model root
//   auto load = importer->LoadAsync("novim-skyland", [](float p) { ... });
//   co_await load;                                        // at least MinimumLoadSec
//   for (const auto& [node, options] : importer->SpawnPointList()) ...
//
// The import fails (the task ends with the error, the completion flag stays false)
// when the master data is missing, a model yields no object or a node's set-up
// throws; what was made until then stays in the scene. Destroying the importer
// cancels the wait and the model loads and releases the models. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectAttribute.h"
#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/World/Material/MaterialService.h"
#include "Core/World/ModelImport/MaterialImporter.h"
#include "Core/World/ModelImport/ModelImporter.h"
#include "Core/World/Stage/StageImporter.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Renderer;
}

namespace hv {

class AreaImporter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr int MinimumLoadSec = 2;

  using SpawnPoint = std::pair<engine::Ref<engine::Transform>, ExtraOptions>;
  using ObjectGroups = std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>, std::less<>>;

  HV_INJECT(GimmickImporter, StageImporter, AppService<IAreaMasterDataService>, AppService<UserRepositorySlot>,
            AppService<SwitchGimmickManager>, AppService<NetworkService>, AppService<MaterialService>)
  void Construct(GimmickImporter* gimmickImporter, StageImporter* stageImporter, IAreaMasterDataService* areas,
                 UserRepositorySlot* users, SwitchGimmickManager* switches, NetworkService* network,
                 MaterialService* materials) {
    Constructor(gimmickImporter, stageImporter);
    areas_ = areas;
    users_ = users;
    switches_ = switches;
    modelImporter_ = ModelImporter(network);
    materialImporter_ = MaterialImporter(materials);
  }
  void Constructor(GimmickImporter* gimmickImporter, StageImporter* stageImporter);
  // The scene object every model root goes under.
  void SetWrapper(engine::SceneObject* wrapper) { wrapper_ = wrapper; }
  engine::SceneObject* Wrapper() const { return wrapper_.Get(); }

  // Imports the area `modelName`; `progress` receives fractions 0..1. `modelsSetUp` runs
  // once every model is in and its nodes are set up, which may be before the minimum
  // time has passed (what needs only the models starts there).
  engine::Task<void> LoadAsync(std::string modelName, std::function<void(float)> progress,
                               std::function<void()> modelsSetUp = {});

  bool IsComplete() const { return isCompleteReactiveProperty_.Value(); }
  // The models are in and set up and the key visual is settled: only the minimum time
  // still runs.
  bool IsWaitingForMinimumTime() const { return modelsSetUp_ && thumbnailSettled_ && !IsComplete(); }
  engine::ReadOnlyReactiveProperty<bool> IsCompleteReactiveProperty() const {
    return isCompleteReactiveProperty_.AsReadOnly();
  }
  engine::Observable<std::shared_ptr<engine::Texture2D>> OnThumbnailLoadedSubjectAsObservable() const {
    return onThumbnailLoadedSubject_.AsObservable();
  }

  /* FILLED BY THE IMPORT */
  const std::shared_ptr<AreaMasterData>& areaMasterData() const { return areaMasterData_; }
  const std::shared_ptr<engine::Texture2D>& thumbnail() const { return thumbnail_; }
  // The models' root objects in the master data's order (the base model first), whatever
  // order they arrived in; none where a model has not arrived.
  const std::vector<engine::Ref<engine::SceneObject>>& ModelRoots() const { return modelRoots_; }
  int WillLoadModelsCount() const { return willLoadModelsCount_; }
  int LoadedModelsCount() const { return loadedModelsCount_; }
  const std::vector<SpawnPoint>& SpawnPointList() const { return spawnPointList_; }
  const std::vector<engine::Ref<engine::SceneObject>>& NFTTargetList() const { return nftTargetList_; }
  const std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>>& NFTOutLineDic() const {
    return nftOutLineDic_;
  }
  const ObjectGroups& NFTRelatedDic() const { return nftRelatedDic_; }
  const ObjectGroups& ChangeVisibleByAdminDic() const { return changeVisibleByAdminDic_; }
  const std::vector<engine::Ref<engine::Collider>>& StaffOnlyObjList() const { return staffOnlyObjList_; }
  GimmickImporter* gimmickImporter() const { return gimmickImporter_.Get(); }
  StageImporter* stageImporter() const { return stageImporter_.Get(); }
  void SetGimmickImporter(GimmickImporter* importer);
  void SetStageImporter(StageImporter* importer);

  /* STEPS (exposed for tests) */
  // A node's collision shapes from its attribute; the last one added, or none.
  engine::Collider* AddCollisionShape(const ObjectAttribute& attribute, engine::SceneObject& node,
                                      engine::Renderer* renderer);
  // One node's set-up (the node walk's step); the importers must be set.
  engine::Task<void> SetupNode(engine::Transform* node) { return SetupNodeAsync(node); }
  // Every node under the wrapper, the node walk that follows the models' import.
  engine::Task<void> SetupWrapperNodes() { return SetupWrapperNodesAsync(); }
  // The running platform's name as PlatformVisibility lists it: desktop builds stand
  // in for the phone, so they answer as the editor does.
  static std::string RunningPlatformName();

 protected:
  void OnDestroy() override;

 private:
  engine::Task<void> LoadModelsAsync(std::function<void(float)> progress, std::function<void()> setUp);
  engine::Task<void> ImportModelAsync(std::shared_ptr<const IModelMasterData> entry, size_t slot);
  engine::Task<void> DownloadThumbnailAsync();
  engine::Task<void> SetupWrapperNodesAsync();
  engine::Task<void> SetupSubtreeAsync(engine::Transform* child);
  engine::Task<void> SetupPostOrderAsync(engine::Transform* node);
  engine::Task<void> SetupNodeAsync(engine::Transform* node);
  void ReportSlot(size_t slot, float value);
  void SetupRemoteControl(engine::SceneObject& node, const ExtraOptions& options);
  // A Gate entry's `id` names the area the gate leads to (empty: back the way the
  // player came) and its `tag` the spawn point there.
  void SetupSceneWarpGate(engine::SceneObject& node, const ExtraOptions& options);
  void SetupNFT(engine::SceneObject& node, const ExtraOptions& options);
  void SetupNFTOutLine(engine::SceneObject& node, const ExtraOptions& options);
  void SetupPlatformVisibility(engine::SceneObject& node, const ExtraOptions& options);

  IAreaMasterDataService* areas_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  SwitchGimmickManager* switches_ = nullptr;
  engine::Ref<GimmickImporter> gimmickImporter_;
  engine::Ref<StageImporter> stageImporter_;
  engine::Ref<engine::SceneObject> wrapper_;
  ModelImporter modelImporter_;
  MaterialImporter materialImporter_;

  std::shared_ptr<AreaMasterData> areaMasterData_;
  std::shared_ptr<engine::Texture2D> thumbnail_;
  engine::Subject<std::shared_ptr<engine::Texture2D>> onThumbnailLoadedSubject_;
  engine::ReactiveProperty<bool> isCompleteReactiveProperty_{false};
  int willLoadModelsCount_ = 0;
  int loadedModelsCount_ = 0;
  std::vector<float> slots_;
  std::vector<engine::Ref<engine::SceneObject>> modelRoots_;  // by slot
  std::function<void(float)> progress_;

  std::vector<SpawnPoint> spawnPointList_;
  std::vector<engine::Ref<engine::SceneObject>> nftTargetList_;
  std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> nftOutLineDic_;
  ObjectGroups nftRelatedDic_;
  ObjectGroups changeVisibleByAdminDic_;
  std::vector<engine::Ref<engine::Collider>> staffOnlyObjList_;
  bool destroying_ = false;
  bool modelsSetUp_ = false;
  bool thumbnailSettled_ = false;
};

}  // namespace hv
