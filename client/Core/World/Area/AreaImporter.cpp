/*
 * Imports an area's models under one wrapper object and turns the options on their nodes into
 * colliders, gimmicks, stage effects and collections for others to read. LoadAsync fetches the
 * master data, then runs a minimum delay, the thumbnail download and LoadModelsAsync side by side.
 * Models may arrive in any order, but the node walk starts after the last one and goes children
 * first, one node at a time, through SetupNodeAsync. Both phases report through slots_, whose mean
 * is the progress. The spawn, staff, NFT and visibility collections are filled during that walk.
 */
#include "Core/World/Area/AreaImporter.h"

#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Area/AreaLifetimeScopes.h"
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Services/Shared/DistanceCulling.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/World/Stage/StageImporter.h"

#include "engine/Async/DelayOnTime.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <numeric>

namespace hv {

using Option = ExtraOptions::OptionType::Type;

namespace {

// One matching flag is enough for SetupNodeAsync to turn the node's collider into a trigger, which
// detects the player instead of blocking. A new gimmick that reacts to being entered has to be
// listed here, or its collider stays solid.
bool IsTriggerGimmick(const ObjectAttribute& a) {
  return a.isSitChair || a.isAnimation || a.isWarpGate || a.isWarp || a.isCheckPoint || a.isNFTButton ||
         a.isFieldItem || a.isInfo_WebSite || a.isChangeStatus || a.isLottery_Get_Prize || a.isOpenAreaMap ||
         a.isWordCheck || a.isAudibleDistance || a.isPlaySound || a.isKunaiRaidSwitch || a.isRaidKillZone ||
         a.isMatchingArea || a.isNovimRunDetector || a.isSheepArea;
}

bool Is(const ExtraOptions::OvraData& entry, Option type) { return ExtraOptions::OptionType::ToEnum(entry.code) == type; }

// Local bounds suit the colliders, whose centre and size are given in the node's own space.
// Without a renderer there is no value and the collider keeps its default shape.
std::optional<engine::Bounds> MeshBounds(engine::Renderer* renderer) {
  if (renderer == nullptr) return std::nullopt;
  return renderer->localBounds();
}

// Null for a missing renderer as well as for one that is not a ModelRenderer, since dynamic_cast
// passes null through.
std::shared_ptr<engine::Mesh> MeshOf(engine::Renderer* renderer) {
  auto* model = dynamic_cast<engine::ModelRenderer*>(renderer);
  return model ? model->mesh() : nullptr;
}

}  // namespace

void AreaImporter::Constructor(GimmickImporter* gimmickImporter, StageImporter* stageImporter) {
  SetGimmickImporter(gimmickImporter);
  SetStageImporter(stageImporter);
}

void AreaImporter::SetGimmickImporter(GimmickImporter* importer) { gimmickImporter_ = importer; }
void AreaImporter::SetStageImporter(StageImporter* importer) { stageImporter_ = importer; }

std::string AreaImporter::RunningPlatformName() {
  // The desktop client stands in for the phone (it reports "android" to the server too);
  // the platform's own name is none that world data lists.
  return ExtraOptions::Platform::EditorPlatform();
}

/* IMPORT */

namespace {

// The children as they are now: a node's set-up may move it (a gimmick under a stretched
// parent gets a parent of its own), and an index walk would then skip or repeat nodes.
std::vector<engine::Ref<engine::Transform>> ChildrenOf(engine::Transform& parent) {
  // Refs rather than plain pointers: a child destroyed while an earlier one is being set up then
  // tests as null, and the walks skip it.
  std::vector<engine::Ref<engine::Transform>> children;
  children.reserve(static_cast<size_t>(parent.childCount()));
  for (int i = 0; i < parent.childCount(); ++i) children.emplace_back(parent.GetChild(i));
  return children;
}

}  // namespace

// The callback modelsSetUp runs when the nodes are ready, which can be well before this task ends,
// because the minimum delay and the thumbnail may still be pending.
engine::Task<void> AreaImporter::LoadAsync(std::string modelName, std::function<void(float)> progress,
                                           std::function<void()> modelsSetUp) {
  if (!gimmickImporter_ || !stageImporter_ || !areas_) {
    throw engine::InvalidOperationException("AreaImporter: Constructor must run before the import");
  }
  auto master = areas_->GetAreaMasterData(modelName, false, DestroyToken());
  // Kept in a member because the thumbnail, the models and each gimmick import read it later. A
  // null result is not caught here: LoadModelsAsync throws on it, while the thumbnail step just
  // publishes no picture.
  areaMasterData_ = co_await master;

  const auto world = AreaInformationService::CurrentWorldInfo();
  if (auto user = users_->current) {
    // Only the exact role "host" gives Host; another role, a world without voice or no world at
    // all gives Audience. This happens before the import, so node set-up already finds the role in
    // place.
    const bool host = world && world->has_voice() && world->voice().role() == "host";
    user->SetVoiceRole(host ? VoiceRoleType::Host : VoiceRoleType::Audience);
  }

  std::vector<engine::Task<void>> branches;
  // On time: the area is entered as soon as both the minimum and the work are done.
  branches.push_back(engine::DelaySecondsOnTime(MinimumLoadSec, DestroyToken()));
  branches.push_back(DownloadThumbnailAsync());
  branches.push_back(LoadModelsAsync(std::move(progress), std::move(modelsSetUp)));
  // The load lasts as long as its slowest branch, and an error in the models' branch fails the
  // whole load.
  auto all = engine::WhenAll(std::move(branches));
  co_await all;

  // Node set-up hands a read-only view of this property to the stage and gimmick importers, so
  // what they create can wait here for the end of the whole load.
  isCompleteReactiveProperty_.SetValue(true);
}

// Settles on a texture or on null, and tells subscribers in both cases, so nobody waits forever
// for a picture that failed to load.
engine::Task<void> AreaImporter::DownloadThumbnailAsync() {
  std::shared_ptr<engine::Texture2D> texture;
  if (areaMasterData_) {
    try {
      auto download =
          NetworkServiceDownloads::DownloadTexture2DAsync(areaMasterData_->GetKeyVisualURI(), {}, -1, DestroyToken());
      texture = co_await download;
    } catch (const engine::OperationCanceledException&) {
      // Cancellation is passed on rather than treated as a missing picture; otherwise the lines
      // below would still publish for an area that is going away.
      throw;
    } catch (const std::exception& e) {
      // The key visual is decoration: the area loads without it.
      engine::Debug::LogWarning("area key visual not loaded: {}", e.what());
    }
  }
  // Both fields are set before the notification, so a subscriber that reads them back sees the
  // final state. The flag tells "no picture" apart from "not loaded yet", as the texture is null
  // in both.
  thumbnail_ = texture;
  thumbnailSettled_ = true;
  onThumbnailLoadedSubject_.OnNext(texture);
}

// Each slot weighs the same, whatever the model's size. With two sub-models there are four slots:
// base, two subs and node set-up. Once the three models are in and no node is set up, the mean is
// 3 / 4 = 0.75. The range test also covers an empty slots_, which would otherwise divide by zero.
void AreaImporter::ReportSlot(size_t slot, float value) {
  if (slot >= slots_.size()) return;
  slots_[slot] = value;
  if (!progress_) return;
  const float mean = std::accumulate(slots_.begin(), slots_.end(), 0.f) / static_cast<float>(slots_.size());
  progress_(mean);
}

// Imports the models together, then sets up their nodes in sequence. Missing master data or a base
// model without a URL is an error, while a sub-model without a URL is left out.
engine::Task<void> AreaImporter::LoadModelsAsync(std::function<void(float)> progress, std::function<void()> setUp) {
  if (!areaMasterData_) throw engine::InvalidOperationException("AreaImporter: the area has no master data");
  auto base = std::make_shared<ModelMasterData>(areaMasterData_->GetFieldBaseModelMasterData());
  if (base->Uri().empty()) throw engine::InvalidOperationException("AreaImporter: the area's base model has no URL");
  const auto subModels = areaMasterData_->GetFieldSubModelsMasterDataList();

  progress_ = std::move(progress);
  // One slot per sub-model, plus slot 0 for the base model and the last one for node set-up.
  // modelRoots_ has no entry for set-up, hence one fewer.
  slots_.assign(subModels.size() + 2, 0.f);
  modelRoots_.assign(subModels.size() + 1, {});
  willLoadModelsCount_ = static_cast<int>(slots_.size());

  std::vector<engine::Task<void>> imports;
  imports.push_back(ImportModelAsync(base, 0));
  for (size_t i = 0; i < subModels.size(); ++i) {
    if (subModels[i].Uri().empty()) continue;  // its slot stays 0
    // The slot follows the position in the master data, not the number of imports started, so
    // skipping an entry does not shift those after it.
    imports.push_back(ImportModelAsync(std::make_shared<SubModelsMasterData>(subModels[i]), i + 1));
  }
  auto all = engine::WhenAll(std::move(imports));
  co_await all;

  // Must run before the node walk, which passes each node with options to the stage importer.
  stageImporter_->Init(areaMasterData_);
  switches_->ClearSwitches();

  auto nodes = SetupWrapperNodesAsync();
  co_await nodes;
  // Set before the callback, so code called from it already sees the models as set up.
  modelsSetUp_ = true;
  if (setUp) setUp();
}

engine::Task<void> AreaImporter::SetupWrapperNodesAsync() {
  // Strictly one node at a time: a gimmick's set-up may look at the nodes before it.
  auto* wrapper = wrapper_.Get();
  if (wrapper == nullptr) throw engine::InvalidOperationException("AreaImporter: no wrapper object");
  for (engine::Ref<engine::Transform> root : ChildrenOf(wrapper->transform())) {
    if (!root) continue;
    for (engine::Ref<engine::Transform> child : ChildrenOf(*root)) {
      // Set-up runs between two turns of this loop and may destroy nodes, so both Refs are tested
      // again each time.
      if (!child || !root) continue;
      auto subtree = SetupSubtreeAsync(child.Get());
      co_await subtree;
    }
    if (!root) continue;
    auto self = SetupNodeAsync(root.Get());
    co_await self;
  }
}

// Several of these run at once; each writes to its own slot, so the order of arrival does not
// matter.
engine::Task<void> AreaImporter::ImportModelAsync(std::shared_ptr<const IModelMasterData> entry, size_t slot) {
  auto import = modelImporter_.ImportAsync(
      entry, [this, slot](float p) { ReportSlot(slot, p); }, DestroyToken());
  engine::Ref<engine::SceneObject> root = co_await import;
  if (!root) {
    engine::Debug::LogError("Loading GLTF data is failed URL = {}", entry->Uri());
    // During destruction a missing object is expected, and the import ends quietly. Otherwise it
    // fails the whole load.
    if (destroying_) co_return;
    throw engine::InvalidOperationException("AreaImporter: the model " + entry->Uri() + " gave no object");
  }
  // With false the model keeps its local rotation and scale instead of being adjusted to hold its
  // world pose; the position is then set to the wrapper's origin.
  root->transform().SetParent(&wrapper_->transform(), false);
  root->transform().SetLocalPosition(engine::Vector3::Zero());
  // Stored by slot, which keeps ModelRoots in master data order. The navigation mesh relies on
  // that to get the same source for the same area.
  if (slot < modelRoots_.size()) modelRoots_[slot] = root;
  --willLoadModelsCount_;
  ++loadedModelsCount_;
}

// Sets up the nodes below the given child, each after its own descendants. With no nodes the loop
// is not entered, so count is never a zero divisor.
engine::Task<void> AreaImporter::SetupSubtreeAsync(engine::Transform* child) {
  const std::vector<engine::Ref<engine::Transform>> nodes = ChildrenOf(*child);
  const auto count = static_cast<float>(nodes.size());
  int i = 0;
  for (engine::Ref<engine::Transform> node : nodes) {
    ++i;
    if (!node) continue;
    auto below = SetupPostOrderAsync(node.Get());
    co_await below;
    // Setting up the descendants may have destroyed the node itself.
    if (!node) continue;
    auto self = SetupNodeAsync(node.Get());
    co_await self;
    // The fraction covers this child alone. With four nodes it goes 0.25, 0.5, 0.75, 1, and the
    // next child starts low again, so the reported mean can fall;
    // AreaBuilderBase::OnImportProgress filters that out.
    ReportSlot(slots_.size() - 1, static_cast<float>(i) / count);
  }
}

// The given node is left to the caller. For a node with children A and B, where A holds A1 and A2,
// the order is A1, A2, A, B.
engine::Task<void> AreaImporter::SetupPostOrderAsync(engine::Transform* node) {
  // Children before their parent, each level walked over a snapshot of its children, on
  // a stack of our own: a model's depth is bounded by the importer's cap, not the stack's.
  struct Level {
    std::vector<engine::Ref<engine::Transform>> children;
    size_t next = 0;
  };
  std::vector<Level> levels;
  levels.push_back(Level{ChildrenOf(*node)});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next < level.children.size()) {
      engine::Ref<engine::Transform> child = level.children[level.next];
      if (child) {
        // The index is not advanced on the way down: it still points at this child when its level
        // is finished, which is how the code below finds the node to set up.
        levels.push_back(Level{ChildrenOf(*child)});  // `level` is not used past this
      } else {
        ++level.next;
      }
      continue;
    }
    levels.pop_back();
    // The first level has no parent here, so its end is the end of the walk.
    if (levels.empty()) break;
    // Everything below the parent level's current child is set up: now the child.
    Level& parent = levels.back();
    engine::Ref<engine::Transform> child = parent.children[parent.next++];
    // The child was alive when its level was opened, but the set-up of its descendants may have
    // removed it.
    if (!child) continue;
    auto self = SetupNodeAsync(child.Get());
    co_await self;
  }
}

// Collider first, then material, stage and gimmicks, and last the steps that rename or deactivate
// the node, so the importers see it with its own name and before those steps hide it.
engine::Task<void> AreaImporter::SetupNodeAsync(engine::Transform* node) {
  engine::SceneObject& obj = node->object();
  const auto world = AreaInformationService::CurrentWorldInfo();
  // Comes before the options test, so plain nodes are culled by distance too.
  if (world && world->has_areaoptions() && world->areaoptions().cullingdistanceenable()) {
    obj.AddComponent<DistanceCulling>()->SetDistancePerSize(
        static_cast<float>(world->areaoptions().cullingdistancepersize()));
  }
  auto* behaviour = obj.GetComponent<ExtraOptionsBehaviour>();
  auto* renderer = obj.GetComponent<engine::Renderer>();
  // A node without options gets its material with default attributes and nothing else.
  if (behaviour == nullptr || behaviour->extraOptions().ovra_data.empty()) {
    materialImporter_.Import(ObjectAttribute(), obj, renderer);
    co_return;
  }
  // The node's own options, not a copy: every step below reads them at once (the
  // gimmicks' import completes within its call), and the node outlives its set-up.
  const engine::Ref<ExtraOptionsBehaviour> kept(behaviour);
  const ExtraOptions& options = behaviour->extraOptions();
  const ObjectAttribute attribute = ObjectExtraAttributeSearcher::Search(options);

  if (auto* shape = AddCollisionShape(attribute, obj, renderer)) {
    if (IsTriggerGimmick(attribute)) {
      // Made convex before it becomes a trigger; box, sphere and capsule colliders are convex
      // already.
      if (auto* mesh = dynamic_cast<engine::MeshCollider*>(shape)) mesh->SetConvex(true);
      shape->SetTrigger(true);
    }
    if (attribute.isStaffOnly) {
      // The list holds the collider, not the node, so a staff-only node without a shape flag is
      // not recorded. For a performer the collider starts disabled and does not block; the visible
      // object is untouched.
      staffOnlyObjList_.emplace_back(shape);
      auto user = users_ ? users_->current : nullptr;
      if (user && user->UserData() && user->UserData()->IsPerformer()) shape->SetEnabled(false);
    }
  }
  if (attribute.isRemote_Control) SetupRemoteControl(obj, options);
  if (attribute.isSpawnPoint) spawnPointList_.emplace_back(engine::Ref<engine::Transform>(node), options);
  materialImporter_.Import(attribute, obj, renderer);
  stageImporter_->Import(attribute, obj, &options, renderer, isCompleteReactiveProperty_.AsReadOnly());
  auto gimmicks = gimmickImporter_->Import(areaMasterData_, attribute, node, &options,
                                           isCompleteReactiveProperty_.AsReadOnly());
  co_await gimmicks;
  // obj and options refer into the node, so nothing below may run once it is gone.
  if (!kept) co_return;
  if (attribute.isWarpGate) SetupSceneWarpGate(obj, options);
  if (attribute.isNFT) SetupNFT(obj, options);
  if (attribute.isNFT_OutLine) SetupNFTOutLine(obj, options);
  if (attribute.isPlatformVisibility) SetupPlatformVisibility(obj, options);
}

/* NODE STEPS */

engine::Collider* AreaImporter::AddCollisionShape(const ObjectAttribute& attribute, engine::SceneObject& node,
                                                  engine::Renderer* renderer) {
  // The flags are tested independently, so a node can get several colliders. The one added last is
  // returned: with isBox and isSphere both set, the sphere. Null means that no shape flag was set.
  engine::Collider* last = nullptr;
  const auto bounds = MeshBounds(renderer);
  if (attribute.isBox) {
    auto* box = node.AddComponent<engine::BoxCollider>();
    if (bounds) {
      box->SetCenter(bounds->center);
      // Extents are half sizes: (1, 2, 0.5) gives a box of (2, 4, 1).
      box->SetSize(bounds->extents * 2.f);
    }
    last = box;
  }
  if (attribute.isMesh) {
    auto* mesh = node.AddComponent<engine::MeshCollider>();
    if (auto m = MeshOf(renderer)) mesh->SetMesh(std::move(m));
    last = mesh;
  }
  if (attribute.isSphere) {
    auto* sphere = node.AddComponent<engine::SphereCollider>();
    if (bounds) {
      sphere->SetCenter(bounds->center);
      // The longest half size is the radius, so extents (1, 2, 0.5) give 2. The sphere reaches the
      // farthest faces, though not the corners of the bounds.
      sphere->SetRadius(std::max({bounds->extents.x, bounds->extents.y, bounds->extents.z}));
    }
    last = sphere;
  }
  if (attribute.isCapsule) {
    auto* capsule = node.AddComponent<engine::CapsuleCollider>();
    if (bounds) {
      const engine::Vector3 s = bounds->extents * 2.f;
      // The capsule lies along the longest side. Sizes (2, 4, 1) give axis 1 and height 4. On a
      // tie x wins over y and y over z, so z is taken only when it is strictly the longest.
      int axis = 2;
      if (s.x >= s.y && s.x >= s.z) {
        axis = 0;
      } else if (s.y >= s.x && s.y >= s.z) {
        axis = 1;
      }
      const float height = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      const float other = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const engine::Vector3 scale = node.transform().worldScale();
      capsule->SetDirection(axis);
      capsule->SetHeight(height);
      capsule->SetRadius(1.25f * other * std::max({scale.x, scale.y, scale.z}));
    }
    last = capsule;
  }
  return last;
}

// Each matching entry counts, so a node with two tags is filed under both. CollectEnvironmentLists
// later hands the first map to the stage manager.
void AreaImporter::SetupRemoteControl(engine::SceneObject& node, const ExtraOptions& options) {
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::Remote_Control)) continue;
    changeVisibleByAdminDic_[entry.data.tag].emplace_back(&node);
    nftRelatedDic_[entry.data.tag].emplace_back(&node);
  }
}

void AreaImporter::SetupSceneWarpGate(engine::SceneObject& node, const ExtraOptions& options) {
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::Gate)) continue;
    auto* gate = node.AddComponent<SceneWarpGate>();
    gate->SetLoadAddress(Address(entry.data.id, entry.data.tag));
    // The gate's own scope hands it the area's loading screen.
    node.AddComponent<SceneLoadableObjectLifetimeScope>();
    // The first Gate entry decides; a node gets at most one gate from this step.
    return;
  }
}

// The node takes the id as its name and is listed as a target. Entries with an empty id are passed
// over, and the first usable one ends the search.
void AreaImporter::SetupNFT(engine::SceneObject& node, const ExtraOptions& options) {
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::NFT) || entry.data.id.empty()) continue;
    node.SetName(entry.data.id);
    nftTargetList_.emplace_back(&node);
    return;
  }
}

// The first node with an id is kept under it and hidden. A later node with the same id is logged
// and stays as it was, neither listed nor deactivated.
void AreaImporter::SetupNFTOutLine(engine::SceneObject& node, const ExtraOptions& options) {
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::NFT_OutLine) || entry.data.id.empty()) continue;
    if (nftOutLineDic_.contains(entry.data.id)) {
      engine::Debug::LogError("NFTの外枠のIDが重複しています。id = {}", entry.data.id);
    } else {
      nftOutLineDic_.emplace(entry.data.id, engine::Ref<engine::SceneObject>(&node));
      node.SetActive(false);
    }
    return;
  }
}

// The first entry decides. An empty platform list matches nothing, so it hides the node; a node
// whose list names the platform is left as it is, not switched on.
void AreaImporter::SetupPlatformVisibility(engine::SceneObject& node, const ExtraOptions& options) {
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::PlatformVisibility)) continue;
    const auto& list = entry.data.platform;
    if (std::find(list.begin(), list.end(), RunningPlatformName()) == list.end()) node.SetActive(false);
    return;
  }
}

/* RELEASE */

void AreaImporter::OnDestroy() {
  // Set first, so that an import which ends without an object from here on returns quietly instead
  // of throwing.
  destroying_ = true;
  // The importer owns the texture it published: subscribers must not use it after the area is
  // destroyed.
  if (thumbnail_) thumbnail_->Destroy();
  thumbnail_.reset();
  modelImporter_.OnDestroy();
  materialImporter_.OnDestroy();
}

}  // namespace hv
