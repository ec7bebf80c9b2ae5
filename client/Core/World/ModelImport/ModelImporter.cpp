/*
 * Turns a model's master data into a "Building" scene object with its animations started.
 * ImportAsync downloads the bytes and looks them up in the decoded cache; on a hit it goes
 * straight to InstantiateBuilding, otherwise it unpacks, loads, instantiates and then offers the
 * model to the cache. A model joins the shared ModelImports list before it is instantiated, so
 * OnDestroy can deal with it whatever the outcome. As that list is shared, OnDestroy acts on the
 * imports of every importer in the same locator.
 */
#include "Core/World/ModelImport/ModelImporter.h"

#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"
#include "Core/World/ModelImport/GltfFileTypeDetector.h"
#include "Core/Services/Network/NetworkService.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Gzip.h"
#include "engine/Model/GltfModel.h"

#include <algorithm>

namespace hv {

namespace {

ModelImports& Lists() { return *ServiceLocator::Get<ModelImports>(); }

// Every clip but the first runs beside it, looping on its own layer.
constexpr int kAdditionalClipLayer = 10;

// Without clips, or without a ClipPlayer under the root, nothing is played or recorded. With clips
// A, B and C, B and C are set up through their states at layer 10 and full weight, then A is
// started by Play. A clip whose name has no state in the player is skipped, yet stays in the
// recorded clip list.
void StartAnimations(engine::SceneObject& root, const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
  if (clips.empty()) return;
  auto* player = root.GetComponentInChildren<engine::ClipPlayer>(true);
  if (player == nullptr) return;
  for (size_t i = 1; i < clips.size(); ++i) {
    engine::ClipState* state = player->GetState(clips[i]->name());
    if (state == nullptr) continue;
    state->blendMode = engine::AnimationBlendMode::Blend;
    state->wrapMode = engine::ClipWrapMode::Loop;
    state->enabled = true;
    state->layer = kAdditionalClipLayer;
    state->weight = 1.f;
  }
  player->Play(clips.front()->name());
  Lists().animationInfoList.emplace_back(engine::Ref<engine::ClipPlayer>(player), clips);
}

}  // namespace

const std::vector<ModelImporter::AnimationInfo>& ModelImporter::AnimationInfoList() {
  return Lists().animationInfoList;
}

size_t ModelImporter::LiveImportCount() { return Lists().liveImports.size(); }

engine::Task<engine::Ref<engine::SceneObject>> ModelImporter::ImportAsync(
    std::shared_ptr<const IModelMasterData> modelMasterData, TotalProgress totalProgress,
    engine::CancellationToken cancellation) {
  if (!modelMasterData) throw engine::ArgumentNullException("modelMasterData");
  if (!network_) throw engine::InvalidOperationException("ModelImporter: made without the network service");
  // The download's share is the first fifth; creation adds its four fifths on top of
  // whatever the download reached.
  auto downloaded = std::make_shared<float>(0.f);
  // A report of p = 0.5 stores 0.1. The value is shared because this callback writes it and the
  // creation callback reads it.
  auto download = network_->DownloadByteArrayAsync(modelMasterData, [downloaded, totalProgress](float p) {
    *downloaded = p / 5.f;
    if (totalProgress) totalProgress(*downloaded);
  }, -1);
  std::optional<engine::Bytes> bytes = co_await download;
  if (!bytes) throw engine::InvalidOperationException("The model " + modelMasterData->Uri() + " gave no data.");
  // After a full download q = 0.5 gives 0.8 * 0.5 + 0.2 = 0.6, and q = 1 gives 1.
  auto created = [downloaded, totalProgress](float q) {
    if (totalProgress) totalProgress(0.8f * q + *downloaded);
  };
  // The bytes as the file holds them: a kept model needs no unpacking either.
  const std::string key = DecodedModelCache::KeyOf(modelMasterData->Uri(), *bytes);
  ModelImports& lists = Lists();
  if (const DecodedModelCache::Kept kept = lists.decoded.Find(key); kept.model) {
    if (cancellation.IsCancellationRequested()) co_return nullptr;
    // The OnDestroy of an earlier area may have emptied the list. Being in it keeps ReleaseDropped
    // from releasing the model under this area, should the cache drop it.
    lists.liveImports.push_back(kept.model);
    created(1.f);
    co_return InstantiateBuilding(*kept.model, modelMasterData->Uri(), cancellation, kept.extras.get());
  }
  // Has to come after KeyOf, which takes the packed bytes that this line replaces.
  if (modelMasterData->IsGzip()) bytes = DecompressAsync(*bytes);
  auto load = LoadBuildingModelAsync(std::move(*bytes), modelMasterData->Uri(), created, cancellation);
  std::shared_ptr<engine::GltfModel> model = co_await load;
  if (!model) co_return nullptr;
  auto extras = std::make_shared<ParsedExtras>();
  auto root = InstantiateBuilding(*model, modelMasterData->Uri(), cancellation, extras.get());
  // Kept only once an instance was made, because that step is given the extras stored with the
  // model. After a failed or cancelled instantiation the model stays a live import until
  // OnDestroy. The new model is already live, so ReleaseDropped spares it even if the cache does
  // not keep it.
  if (root) Lists().ReleaseDropped(Lists().decoded.Add(key, model, std::move(extras)));
  co_return root;
}

engine::Task<std::optional<engine::Bytes>> ModelImporter::DownloadBuildingDataAsync(
    NetworkService* network, std::shared_ptr<const IModelMasterData> modelMasterData,
    std::function<void(float)> progress) {
  auto download = network->DownloadByteArrayAsync(modelMasterData, std::move(progress), -1);
  std::optional<engine::Bytes> bytes = co_await download;
  if (bytes && modelMasterData->IsGzip()) co_return DecompressAsync(*bytes);
  co_return bytes;
}

// Runs to its end before returning, with nothing to await. The error is logged and rethrown, so
// the caller still gets the FormatException.
engine::Bytes ModelImporter::DecompressAsync(engine::ByteView bytes) {
  try {
    return engine::Gzip::Decompress(bytes, kMaxUnpackedBytes);
  } catch (const engine::FormatException&) {
    engine::Debug::LogError("Decompress Failed.");
    throw;
  }
}

engine::Task<engine::Ref<engine::SceneObject>> ModelImporter::CreateBuildingObjectAsync(
    engine::Bytes bytes, std::string baseUrl, std::function<void(float)> progress,
    engine::CancellationToken cancellation) {
  auto load = LoadBuildingModelAsync(std::move(bytes), baseUrl, std::move(progress), cancellation);
  std::shared_ptr<engine::GltfModel> model = co_await load;
  if (!model) co_return nullptr;
  co_return InstantiateBuilding(*model, baseUrl, cancellation);
}

engine::Task<std::shared_ptr<engine::GltfModel>> ModelImporter::LoadBuildingModelAsync(
    engine::Bytes bytes, std::string baseUrl, std::function<void(float)> progress,
    engine::CancellationToken cancellation) {
  auto model = std::make_shared<engine::GltfModel>();
  // Listed before the load starts, so a model whose load fails or is cancelled is still released
  // by OnDestroy, and counts in LiveImportCount until then.
  Lists().liveImports.push_back(model);
  engine::GltfImportSettings settings;
  settings.animations = engine::GltfAnimationImport::Legacy;

  bool loaded = false;
  try {
    if (GltfFileTypeDetector::DetectFileType(bytes) == ModelFileType::Gltf) {
      auto load = model->LoadJsonAsync(GltfFileTypeDetector::DecodeText(bytes), baseUrl, settings, progress,
                                       cancellation);
      loaded = co_await load;
    } else {
      auto load = model->LoadBinaryAsync(std::move(bytes), baseUrl, settings, progress, cancellation);
      loaded = co_await load;
    }
  } catch (const engine::OperationCanceledException&) {
    // Cancellation ends quietly as null; other exceptions, such as a FormatException from the
    // text, pass on to the caller.
    co_return nullptr;
  }
  if (!loaded) {
    // One line with the reason: a refused model (beyond the import's limits, say) is
    // told once, never crashes or stalls the world.
    engine::Debug::LogError("LoadGltf Failed. {}: {}", baseUrl, model->error());
    co_return nullptr;
  }
  co_return model;
}

engine::Ref<engine::SceneObject> ModelImporter::InstantiateBuilding(engine::GltfModel& model,
                                                                    const std::string& baseUrl,
                                                                    engine::CancellationToken cancellation,
                                                                    ParsedExtras* parsed) {
  engine::SceneObject* root = engine::SceneObject::Create("Building");
  engine::Ref<engine::SceneObject> rootRef(root);
  if (!model.InstantiateMainScene(root->transform(), [parsed](engine::SceneObject& node, std::string_view extras) {
        if (parsed) {
          ExtraOptionsBehaviour::AttachFromExtras(node, extras, *parsed);
        } else {
          ExtraOptionsBehaviour::AttachFromExtras(node, extras);
        }
      })) {
    engine::Destroy(root);
    engine::Debug::LogError("InstantiateMainScene Failed. {}: {}", baseUrl, model.error());
    return nullptr;
  }
  StartAnimations(*root, model.animationClips());
  // InstantiateMainScene is not given the token, so a cancellation requested by now is noticed
  // here and the finished root destroyed.
  if (cancellation.IsCancellationRequested()) {
    engine::Destroy(root);
    return nullptr;
  }
  return rootRef;
}

void ModelImports::ReleaseDropped(std::vector<std::shared_ptr<engine::GltfModel>> dropped) {
  for (auto& model : dropped) {
    if (std::find(liveImports.begin(), liveImports.end(), model) == liveImports.end()) model->Release();
  }
}

void ModelImporter::OnDestroy() {
  // Nothing imported in this locator: nothing to release, and no list made for it.
  auto* found = ServiceLocator::TryGet<ModelImports>();
  if (!found) return;
  ModelImports& lists = *found;
  // The kept ones stay for the next area; their instances here go with it.
  for (auto& model : lists.liveImports) {
    // Models the cache holds outlive the clearing below; the others are released here. A second
    // call finds the lists empty and releases nothing.
    if (!lists.decoded.Holds(model.get())) model->Release();
  }
  lists.liveImports.clear();
  lists.animationInfoList.clear();
}

}  // namespace hv
