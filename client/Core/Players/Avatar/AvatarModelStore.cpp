#include "Core/Players/Avatar/AvatarModelStore.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Model/VrmAvatar.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace hv {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// After each wait of a store's coroutine: the store may have gone meanwhile.
void ThrowIfGone(const std::shared_ptr<bool>& alive) {
  if (!*alive) throw engine::OperationCanceledException("The avatar model store is gone.");
}

bool IsBinaryGltf(const engine::Bytes& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'g' && bytes[1] == 'l' && bytes[2] == 'T' && bytes[3] == 'F';
}

// Location without the query, for the extension test.
std::string_view PathPart(std::string_view location) { return location.substr(0, location.find_first_of("?#")); }

}  // namespace

void AvatarModelStore::Model::ReleaseAssets() {
  if (vrm) vrm->Release();
  if (gltf) gltf->Release();
  vrm.reset();
  gltf.reset();
}

AvatarModelStore::AvatarModelStore() {
  // The catalog only carries the file; importing needs awaits (images decode off the
  // main thread), so the registry hands out the bytes and this store imports them.
  engine::AssetRegistry::Instance().RegisterLoader<engine::Bytes>(
      std::string(kModelType),
      [](const engine::Bytes& data, const engine::AssetEntry&) { return std::make_shared<engine::Bytes>(data); });
}

AvatarModelStore::~AvatarModelStore() {
  *alive_ = false;
  for (auto& [key, model] : models_) model->ReleaseAssets();
}

bool AvatarModelStore::IsModelLoaded(std::string_view key) const {
  auto found = models_.find(key);
  return found != models_.end() && !found->second->loading;
}

void AvatarModelStore::Forget(const std::string& key) {
  auto found = models_.find(key);
  if (found == models_.end()) return;
  found->second->ReleaseAssets();
  models_.erase(found);
}

engine::Task<void> AvatarModelStore::ImportAsync(std::string key, engine::CancellationToken ct) {
  auto model = std::make_shared<Model>();
  model->loading = true;
  models_[key] = model;
  const std::shared_ptr<bool> alive = alive_;
  try {
    auto& assets = engine::AssetRegistry::Instance();
    const std::string location = assets.ResolveLocation(key);
    auto fetching = assets.LoadAsync<engine::Bytes>(key, ct);
    std::shared_ptr<engine::Bytes> bytes = co_await fetching;
    ThrowIfGone(alive);
    // The import keeps what it needs; the registry's copy of the file can go now.
    engine::Bytes data = *bytes;
    assets.Release(bytes);
    bytes.reset();
    const std::size_t digest =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (auto seen = refused_.find(key); seen != refused_.end() && seen->second.digest == digest) {
      throw engine::FormatException("avatar model '" + key + "' does not import (refused before): " +
                                    seen->second.reason);
    }
    bool loaded = false;
    std::string error;
    // Skins are other users' files: a large or hostile one is read off the main thread.
    engine::GltfImportSettings settings;
    settings.parseOnWorker = true;
    if (EndsWith(PathPart(location), ".vrm")) {
      model->vrm = std::make_shared<engine::VrmAvatar>();
      auto importing = model->vrm->LoadAsync(std::move(data), location, settings, {}, ct);
      loaded = co_await importing;
      ThrowIfGone(alive);
      error = model->vrm->error();
    } else {
      model->gltf = std::make_shared<engine::GltfModel>();
      const bool binary = IsBinaryGltf(data);
      auto importing = binary ? model->gltf->LoadBinaryAsync(std::move(data), location, settings, {}, ct)
                              : model->gltf->LoadJsonAsync(std::string(data.begin(), data.end()), location, settings, {}, ct);
      loaded = co_await importing;
      ThrowIfGone(alive);
      error = model->gltf->error();
    }
    if (!loaded) {
      refused_[key] = {digest, error};
      throw engine::FormatException("avatar model '" + key + "' does not import: " + error);
    }
    refused_.erase(key);
    model->loading = false;
  } catch (...) {
    if (!*alive) throw;
    // Only this call's model: a later import of the key may have replaced it already.
    if (auto found = models_.find(key); found != models_.end() && found->second == model) {
      model->ReleaseAssets();
      models_.erase(found);
    }
    throw;
  }
}

engine::Task<AvatarModelStore::Instance> AvatarModelStore::InstantiateAsync(std::string key,
                                                                             engine::CancellationToken ct) {
  PruneDestroyed();
  ct.ThrowIfCancellationRequested();
  const std::shared_ptr<bool> alive = alive_;
  while (true) {
    auto found = models_.find(key);
    if (found == models_.end()) {
      auto importing = ImportAsync(key, ct);
      co_await importing;
      ThrowIfGone(alive);
      continue;
    }
    if (found->second->loading) {
      // Another call imports this key: wait for its outcome, then look again (it may
      // have failed or been cancelled, leaving the import to this call).
      std::weak_ptr<Model> watched = found->second;
      auto waiting = engine::WaitWhile(
          [watched] {
            auto model = watched.lock();
            return model && model->loading;
          },
          ct);
      co_await waiting;
      ThrowIfGone(alive);
      continue;
    }
    break;
  }

  std::shared_ptr<Model> model = models_.find(key)->second;
  ct.ThrowIfCancellationRequested();
  // A holder at the scene root, so that the instance itself ends up without a parent.
  engine::SceneObject* holder = engine::SceneObject::Create("AvatarModelHolder");
  Instance made;
  try {
    if (model->vrm) {
      made.vrm = model->vrm->Instantiate(holder->transform(), ct);
      if (!made.vrm) throw engine::FormatException("avatar model '" + key + "' cannot be made: " + model->vrm->error());
      made.root = made.vrm->owner();
    } else {
      if (!model->gltf->InstantiateMainScene(holder->transform()) || !model->gltf->lastSceneRoot()) {
        throw engine::FormatException("avatar model '" + key + "' cannot be made: " + model->gltf->error());
      }
      made.root = model->gltf->lastSceneRoot();
    }
  } catch (...) {
    engine::DestroyNow(holder);
    if (model->instances == 0) Forget(key);
    throw;
  }
  made.root->transform().SetParent(nullptr, false);
  engine::DestroyNow(holder);
  ++model->instances;
  instances_.push_back({engine::Ref<engine::SceneObject>(made.root), key});
  co_return made;
}

void AvatarModelStore::PruneDestroyed() {
  // An instance its owner destroyed without releasing it no longer holds its model.
  for (size_t i = instances_.size(); i-- > 0;) {
    if (instances_[i].object) continue;
    const std::string key = instances_[i].key;
    instances_.erase(instances_.begin() + static_cast<std::ptrdiff_t>(i));
    if (auto model = models_.find(key); model != models_.end() && --model->second->instances <= 0) Forget(key);
  }
}

bool AvatarModelStore::ReleaseInstance(engine::SceneObject* instance) {
  PruneDestroyed();
  if (!instance) return false;
  auto found = std::find_if(instances_.begin(), instances_.end(),
                            [instance](const Made& made) { return made.object.Get() == instance; });
  if (found == instances_.end()) return false;
  const std::string key = found->key;
  instances_.erase(found);
  engine::Destroy(instance);
  if (auto model = models_.find(key); model != models_.end() && --model->second->instances <= 0) Forget(key);
  return true;
}

}  // namespace hv
