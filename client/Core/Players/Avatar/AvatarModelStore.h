#pragma once
// AvatarModelStore: makes instances of the avatar models the asset catalog lists
// (entries of type "model": VRM skins as .vrm files, items and plain figures as glTF
// or GLB) and releases them again. Each model is fetched and imported once and shared
// by all its live instances (their materials are the model's shared materials); when
// the last instance is released, the model's meshes, materials and textures go.
//
//   auto* models = hv::ServiceLocator::Get<hv::AvatarModelStore>();
//   auto making = models->InstantiateAsync("avatar/common/skin/avatar-a", ct);
//   hv::AvatarModelStore::Instance made = co_await making;      // made.root, made.vrm
//   models->ReleaseInstance(made.root);                         // destroyed at frame end
//
// Failures: a key no catalog knows is a NotFoundException; a file that does not
// import is a FormatException naming the key and the importer's reason (a VRM without
// a required bone, an expression bound to a missing morph target, a look-at without a
// head). A cancelled token ends the call with OperationCanceledException and leaves
// nothing alive that the call made: no instance, and no imported model unless other
// instances hold it. Loads of one key wait for each other frame by frame. A file that
// did not import is not imported again while its bytes stay the same: the same
// FormatException comes at once, its reason marked "(refused before)". Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GltfModel;
class VrmAvatar;
class VrmInstance;
}  // namespace engine

namespace hv {

class AvatarModelStore : public Service<AvatarModelStore> {
 public:
  static constexpr std::string_view kModelType = "model";

  struct Instance {
    engine::SceneObject* root = nullptr;
    // The avatar runtime on root for a VRM model; null for a plain model.
    engine::VrmInstance* vrm = nullptr;
  };

  AvatarModelStore();
  ~AvatarModelStore() override;

  // A new instance of the model at `key`, at the root of the active scene, active.
  engine::Task<Instance> InstantiateAsync(std::string key, engine::CancellationToken ct);
  // Destroys an instance this store made (at the end of the frame); false for any
  // other object. The model goes with its last instance.
  bool ReleaseInstance(engine::SceneObject* instance);

  // Live instances made here and not yet released.
  size_t InstanceCount() const { return instances_.size(); }
  // Whether the model of `key` is imported and held (by live instances).
  bool IsModelLoaded(std::string_view key) const;

 private:
  struct Model {
    std::shared_ptr<engine::VrmAvatar> vrm;
    std::shared_ptr<engine::GltfModel> gltf;
    bool loading = false;
    int instances = 0;
    void ReleaseAssets();
  };
  struct Made {
    engine::Ref<engine::SceneObject> object;
    std::string key;
  };

  engine::Task<void> ImportAsync(std::string key, engine::CancellationToken ct);
  void Forget(const std::string& key);
  void PruneDestroyed();

  std::map<std::string, std::shared_ptr<Model>, std::less<>> models_;
  // Files that did not import, by key, with a digest of their bytes and the reason: a
  // peer's every Info names its skin again, and a hostile file costs its import (a
  // second of the main thread for some) once, not at each.
  struct Refusal {
    std::size_t digest = 0;
    std::string reason;
  };
  std::map<std::string, Refusal, std::less<>> refused_;
  std::vector<Made> instances_;
  // False once the store is gone: a download or import that ends later (the app
  // stopping with an avatar on its way) must not resume into the freed store.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hv
