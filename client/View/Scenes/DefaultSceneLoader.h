#pragma once
// DefaultSceneLoader: loads scenes from the asset catalog at AddressPrefix + key.

#include "View/Scenes/ISceneLoader.h"

#include <string>

namespace hv {

class DefaultSceneLoader : public ISceneLoader {
 public:
  const std::string& AddressPrefix() const { return addressPrefix_; }
  void SetAddressPrefix(std::string prefix) { addressPrefix_ = std::move(prefix); }

  // A load cancelled after the catalog finished it unloads the scene again, then throws.
  engine::Task<SceneInstance> LoadSceneAsync(std::string key, engine::LoadSceneMode loadMode, bool activateOnLoad,
                                             engine::CancellationToken ct) override;
  engine::Task<void> UnloadSceneAsync(IScene* scene) override;

 private:
  std::string addressPrefix_;
};

}  // namespace hv
