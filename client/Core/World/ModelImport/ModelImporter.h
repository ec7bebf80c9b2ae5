#pragma once
// ModelImporter: one world model from its master-data entry to a scene object tree:
// the cached download, gzip unpacking, binary-or-text detection, the glTF load with
// node options, and the model's animations started.
//
//   hv::ModelImporter importer;
//   auto import = importer.ImportAsync(area->GetFieldBaseModelMasterData(), progress, DestroyToken());
//   engine::Ref<engine::SceneObject> root = co_await import;   // null: logged, nothing left behind
//   ...
//   importer.OnDestroy();                                       // with the area
//
// The live imports and AnimationInfoList are shared by every importer of the run (the
// area's games and the screenshot camera read the animations), kept in ModelImports
// until OnDestroy. A model that loaded is kept decoded (DecodedModelCache, by its
// address and its bytes' hash) past OnDestroy: a later import of the same bytes gives a
// fresh instance of it without decoding. Several imports may run at once, each with its
// own glTF model. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Area/IModelMasterData.h"
#include "Core/World/ModelImport/DecodedModelCache.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/ClipPlayer.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class GltfModel;
}

namespace hv {

// The imports of the run that ModelImporter::OnDestroy releases (but for the models kept
// decoded), the animations they started and the decoded models kept for later areas;
// one set per locator.
class ModelImports : public Service<ModelImports> {
 public:
  std::vector<std::shared_ptr<engine::GltfModel>> liveImports;
  std::vector<std::pair<engine::Ref<engine::ClipPlayer>, std::vector<std::shared_ptr<engine::AnimationClip>>>>
      animationInfoList;
  DecodedModelCache decoded;
  // Releases the models the decoded cache let go of, but for those a live import uses
  // (OnDestroy releases them with their area).
  void ReleaseDropped(std::vector<std::shared_ptr<engine::GltfModel>> dropped);
};

class NetworkService;

class ModelImporter {
 public:
  // `network`: the app's downloads, which outlive the importer; an importer made without
  // them imports nothing (ImportAsync throws).
  explicit ModelImporter(NetworkService* network = nullptr) : network_(network) {}

  using AnimationInfo = std::pair<engine::Ref<engine::ClipPlayer>, std::vector<std::shared_ptr<engine::AnimationClip>>>;
  using TotalProgress = std::function<void(float)>;

  // Unpacked models larger than this are refused: a small hostile ".gz" must not
  // expand into all of memory.
  static constexpr size_t kMaxUnpackedBytes = size_t{1} << 30;

  // The model's root object, or null after a load or instantiation that failed
  // ("LoadGltf Failed." / "InstantiateMainScene Failed." logged, one line with the
  // URL and the reason; a model beyond engine::GltfLimits fails so) or a cancellation
  // (no root left behind). A download that gives nothing, a corrupt or cut ".gz" and
  // text without a JSON object are raised.
  engine::Task<engine::Ref<engine::SceneObject>> ImportAsync(std::shared_ptr<const IModelMasterData> modelMasterData,
                                                             TotalProgress totalProgress,
                                                             engine::CancellationToken cancellation);

  // Releases every live import and empties both lists.
  void OnDestroy();

  static const std::vector<AnimationInfo>& AnimationInfoList();
  static size_t LiveImportCount();

  /* STEPS (exposed for tests) */
  static engine::Task<std::optional<engine::Bytes>> DownloadBuildingDataAsync(
      NetworkService* network, std::shared_ptr<const IModelMasterData> modelMasterData,
      std::function<void(float)> progress);
  // Throws for data that is not gzip; logs "Decompress Failed." and throws when the
  // stream is cut short.
  static engine::Bytes DecompressAsync(engine::ByteView bytes);
  static engine::Task<engine::Ref<engine::SceneObject>> CreateBuildingObjectAsync(
      engine::Bytes bytes, std::string baseUrl, std::function<void(float)> progress,
      engine::CancellationToken cancellation);
  // The loaded model (one of the live imports), or null after a failed load (logged) or
  // a cancellation.
  static engine::Task<std::shared_ptr<engine::GltfModel>> LoadBuildingModelAsync(
      engine::Bytes bytes, std::string baseUrl, std::function<void(float)> progress,
      engine::CancellationToken cancellation);
  // A new instance of a loaded model with its node options (parsed through `parsed`
  // when given) and animations; null after a failed instantiation (logged) or a
  // cancellation.
  static engine::Ref<engine::SceneObject> InstantiateBuilding(engine::GltfModel& model, const std::string& baseUrl,
                                                             engine::CancellationToken cancellation,
                                                             ParsedExtras* parsed = nullptr);

 private:
  NetworkService* network_;
};

}  // namespace hv
