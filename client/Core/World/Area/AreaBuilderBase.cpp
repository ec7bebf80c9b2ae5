/*
 * Drives one area build from StartAsync, a coroutine that awaits its steps in turn while the
 * navigation mesh is built alongside. The import's callback stores the mesh build in navigation_
 * once the models are set up, and StartAsync awaits it just before the stage. What the import
 * leaves in AreaImporter feeds the later steps: spawn nodes become spawn points, model roots give
 * colliders, and tagged objects go into the stage's lists. Progress passes through
 * OnImportProgress until Complete closes it.
 */
#include "Core/World/Area/AreaBuilderBase.h"

#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Area/NFTObjectReplacer.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Cache/CacheServiceExtensions.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/World/Stage/StageImporter.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

using Option = ExtraOptions::OptionType::Type;

void AreaBuilderBase::SetAreaImporter(AreaImporter* importer) { areaImporter_ = importer; }
void AreaBuilderBase::SetPlayerSpawner(PlayerSpawner* spawner) { playerSpawner_ = spawner; }
void AreaBuilderBase::SetStageManager(StageManager* stageManager) { stageManager_ = stageManager; }
void AreaBuilderBase::SetNFTObjectReplacer(NFTObjectReplacer* replacer) { nftObjectReplacer_ = replacer; }
void AreaBuilderBase::SetSpawnPointTemplate(engine::SceneObject* pointTemplate) { spawnPointTemplate_ = pointTemplate; }

// The importer reports a mean that can drop back, so lower values are ignored here: at 0.6, a
// report of 0.5 changes nothing. A report of 1.0 is stored as 0.99, which leaves 1 to Complete.
void AreaBuilderBase::OnImportProgress(float fraction) {
  if (progressClosed_) return;
  const float limited = std::min(fraction, 0.99f);
  if (loadingProgressProperty_.Value() > limited) return;
  loadingProgressProperty_.SetValue(limited);
}

// Progress goes to 1 before the completion flag is set, so whoever reacts to completion already
// reads a progress of 1. Reports that come later are dropped by the progressClosed_ test in
// OnImportProgress.
void AreaBuilderBase::Complete() {
  loadingProgressProperty_.SetValue(1.f);
  isCompleteReactiveProperty_.SetValue(true);
  progressClosed_ = true;
}

engine::Task<void> AreaBuilderBase::StartAsync() {
  // The media replacer is not tested because it is optional. Inside a coroutine the exception
  // reaches the caller through the task.
  if (!areaImporter_ || !playerSpawner_ || !stageManager_ || !spawnPointTemplate_) {
    throw engine::InvalidOperationException("AreaBuilderBase: the importer, spawner, stage manager and spawn-point "
                                            "template must be set before the build");
  }
  engine::Debug::Log("AreaBuilder Start 1");
  // Read before the first wait.
  IAreaMasterDataService* masterData = masterData_;
  CacheService* cache = cache_;
  // Without a user or an address both strings are empty, and the build goes on with them.
  auto user = users_->current;
  const auto address = user ? user->CurrentAddress() : std::nullopt;
  const std::string areaName = address ? address->areaName.value_or(std::string()) : std::string();
  const std::string spawnPointAddress = address ? address->spawnPointAddress.value_or(std::string()) : std::string();
  // The member holds the current world's name, while the local areaName from the address is what
  // the import, the master data and the logs use. The two need not be equal.
  areaName_ = AreaInformationService::GetCurrentWorldName();
  creatorName_.clear();
  engine::Debug::Log("AreaBuilder Start 2");

  // The colliders are read as soon as the models are set up: the mesh is built on a
  // worker while the import's minimum time runs out, the master data is read and the
  // player placed (spawn points add no colliders).
  navigation_.reset();
  auto import = areaImporter_->LoadAsync(areaName, [this](float p) { OnImportProgress(p); },
                                         [self = engine::Ref<AreaBuilderBase>(this), areaName] {
                                           // The Ref is tested because the builder may be gone
                                           // when the models are ready; the navigation_ test keeps
                                           // a second build from starting.
                                           if (self && !self->navigation_) self->navigation_.emplace(self->BuildNavigationMeshAsync(areaName));
                                         });
  co_await import;

  engine::Debug::Log("AreaBuilder Start 3");
  // Needs the finished import, which fills the spawn-point list, and must precede Respawn, which
  // is asked for one of these addresses.
  CreateSpawnPoints();
  if (!navigation_) navigation_.emplace(BuildNavigationMeshAsync(areaName));
  // The import may end lower, since a sub-model without a URL leaves its slot at 0: with four
  // slots and one skipped, the mean stops at 0.75. Reports are capped at 0.99, so this cannot
  // lower the value.
  loadingProgressProperty_.SetValue(0.99f);
  engine::Debug::Log("AreaBuilder Start 4");

  auto master = masterData->GetAreaMasterData(areaName, true, DestroyToken());
  std::shared_ptr<AreaMasterData> areaMasterData = co_await master;
  engine::Debug::Log("AreaBuilder Start 5");

  auto respawn = playerSpawner_->Respawn(spawnPointAddress);
  co_await respawn;
  // This lookup serves the log line; the player has already been placed.
  if (auto* point = playerSpawner_->SearchSpawnPoint(spawnPointAddress); point && point->SpawnPoint()) {
    const engine::Vector3 at = point->SpawnPoint()->position();
    engine::Debug::Log("area {}: the player stands at spawn point \"{}\" ({:.2f}, {:.2f}, {:.2f})", areaName,
                       point->SpawnPointAddress(), at.x, at.y, at.z);
  }

  // Before the stage: what it starts may walk on the mesh.
  auto navigation = std::move(*navigation_);
  // A moved-from optional still counts as filled, so it has to be emptied by hand.
  navigation_.reset();
  // An exception from the mesh build surfaces here and ends the area build. An area that yields no
  // mesh is no exception: that task finishes normally and the stage is set up without one.
  co_await navigation;
  stageManager_->Constructor(wsClientReceiver_, CollectEnvironmentLists());
  auto stage = stageManager_->Setup();
  co_await stage;

  if (auto* replacer = nftObjectReplacer_.Get()) replacer->Setup(*areaImporter_, areaMasterData);
  engine::Debug::Log("AreaBuilder Start 6");

  // Unreferenced assets: the asset registry frees each as its last handle goes, so the
  // engine has no separate unload pass to await here.

  engine::Debug::Log("AreaBuilder Start 7");
  // Completion is published before the cache is trimmed, so the area does not wait for the trim.
  // An error in the trim still ends the task, but with the flags already set.
  Complete();
  engine::Debug::Log("AreaBuilder Start 8");

  auto trim = CacheServiceExtensions::DeleteOldModelData(cache);
  co_await trim;
  engine::Debug::Log("AreaBuilder Start 9");
}

// The name is taken by value because the coroutine keeps using it after the caller has moved on.
engine::Task<void> AreaBuilderBase::BuildNavigationMeshAsync(std::string areaName) {
  auto* wrapper = areaImporter_ ? areaImporter_->Wrapper() : nullptr;
  if (!wrapper) co_return;
  // Shared, because the worker reads it during the build and the cache keeps it as the key
  // afterwards.
  auto source = std::make_shared<engine::NavMeshSource>();
  // The models in the master data's order, not the order they arrived in, then anything
  // else under the wrapper: the same area's colliders give the same source.
  int colliders = 0;
  std::vector<const engine::SceneObject*> added;
  for (const auto& root : areaImporter_->ModelRoots()) {
    // A sub-model that was skipped leaves an empty entry, and a root moved elsewhere no longer
    // belongs to the wrapper.
    if (!root || root->parent() != wrapper) continue;
    colliders += source->AddColliders(*root);
    added.push_back(root.Get());
  }
  for (int i = 0; i < wrapper->transform().childCount(); ++i) {
    const engine::SceneObject& child = wrapper->transform().GetChild(i)->object();
    // Roots already read above are left out, or their colliders would count twice.
    if (std::find(added.begin(), added.end(), &child) == added.end()) colliders += source->AddColliders(child);
  }
  const engine::NavMeshBuildSettings settings{};
  // An area entered again has the colliders it had: its mesh is the one built then.
  std::shared_ptr<engine::NavMesh> mesh = engine::NavMeshCache::Current().Find(*source, settings);
  const bool kept = mesh != nullptr;
  if (!mesh) {
    navMeshInFlight_ = true;
    auto building =
        engine::RunOnThreadPool([source, settings] { return engine::NavMesh::Build(*source, settings); }, DestroyToken());
    engine::NavMesh::BuildResult built;
    // The flag must be cleared on failure and cancellation too, or IsBuildingNavigationMesh would
    // stay true.
    try {
      built = co_await building;
    } catch (...) {
      navMeshInFlight_ = false;
      throw;
    }
    navMeshInFlight_ = false;
    if (!built.mesh) {
      engine::Debug::LogWarning("area {}: no navigation mesh from {} colliders ({})", areaName, colliders, built.error);
      // Returns before the cache and navMesh_ are touched, so a failed build is tried again on the
      // next entry.
      co_return;
    }
    mesh = std::move(built.mesh);
    engine::NavMeshCache::Current().Add(source, settings, mesh);
  }
  navMesh_ = std::move(mesh);
  engine::Navigation::SetMesh(navMesh_);
  engine::Debug::Log("area {}: navigation mesh of {} polygons from {} colliders{}", areaName, navMesh_->polygonCount(),
                     colliders, kept ? " (built before)" : "");
}

void AreaBuilderBase::OnDestroy() {
  // The next area builds its own; characters of this one must not walk on it meanwhile.
  engine::Navigation::ReleaseMesh(navMesh_);
}

// The first Spawn entry gives the address; a node without one still gets a point, with an empty
// address. Nodes destroyed since the import are skipped. The copy is activated explicitly, so the
// template itself may stay inactive.
void AreaBuilderBase::CreateSpawnPoints() {
  for (const auto& [node, options] : areaImporter_->SpawnPointList()) {
    if (!node) continue;
    std::string address;
    for (const auto& entry : options.ovra_data) {
      if (ExtraOptions::OptionType::ToEnum(entry.code) == Option::Spawn) {
        address = entry.data.id;
        break;
      }
    }
    auto* copy = engine::Instantiate(spawnPointTemplate_.Get(), &node->object());
    copy->SetActive(true);
    auto* point = copy->GetComponent<PlayerSpawnPoint>();
    if (point == nullptr) throw engine::InvalidOperationException("AreaBuilderBase: the spawn-point template has no PlayerSpawnPoint");
    point->Construct(playerSpawner_.Get());
    point->SetSpawnPoint(address, *node);
  }
}

// Copies the importers' collections as they are at the call, so it belongs after the import. The
// result is never null: without an importer the lists are simply empty.
std::shared_ptr<StageEnvironmentLists> AreaBuilderBase::CollectEnvironmentLists() const {
  auto lists = std::make_shared<StageEnvironmentLists>();
  if (!areaImporter_) return lists;
  for (const auto& [tag, group] : areaImporter_->ChangeVisibleByAdminDic()) lists->ChangeVisibleByAdminDic[tag] = group;
  lists->StaffOnlyObjList = areaImporter_->StaffOnlyObjList();
  if (auto* stage = areaImporter_->stageImporter()) {
    for (const auto& [tag, group] : stage->EmissionObjDic()) lists->EmissionObjDic[tag] = group;
    for (const auto& [tag, effects] : stage->EffectObjDic()) {
      auto& out = lists->EffectObjDic[tag];
      for (auto* effect : effects) out.emplace_back(effect);
    }
    // Unlike the copies above, this asks the stage importer anew at each call. The Ref makes it
    // return an empty map once that importer is destroyed.
    lists->CurrentEffectObjDic = [importer = engine::Ref<StageImporter>(stage)] {
      return importer ? importer->EffectObjDic() : std::map<std::string, std::vector<engine::ParticleRenderer*>>{};
    };
  }
  if (auto* gimmicks = areaImporter_->gimmickImporter()) lists->FieldItemGimmickDic = gimmicks->FieldItemGimmickDic();
  return lists;
}

}  // namespace hv
