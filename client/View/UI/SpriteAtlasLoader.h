#pragma once
// ISpriteAtlasLoader: the catalog work behind SpriteAtlasService (loading an atlas
// by address, giving it back, and redirecting addresses), with
// DefaultSpriteAtlasLoader, the one the app installs, and AssetReferenceAtlas, a
// catalog reference typed to a sprite atlas.
//
//   loader->OverrideWithAddress("UI/Dialog", "UI/DialogHighRes");   // formatted address
//   auto atlas = co_await loader->CreateSpriteAtalasTask("UI/Dialog");
//   loader->ReleaseSpriteAtlas(atlas);                              // one release per load
//
// Overrides apply to loads started after them. Main thread only.

#include "engine/Async/Task.h"
#include "engine/UI/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {

// A catalog reference to a sprite atlas asset, by the asset's GUID; the catalog lists
// the asset under that GUID text as its key.
class AssetReferenceAtlas {
 public:
  AssetReferenceAtlas() = default;
  explicit AssetReferenceAtlas(std::string guid) : assetGUID(std::move(guid)) {}
  const std::string& AssetGUID() const { return assetGUID; }
  const std::string& RuntimeKey() const { return assetGUID; }
  bool RuntimeKeyIsValid() const { return !assetGUID.empty(); }

 private:
  std::string assetGUID;
};

class ISpriteAtlasLoader {
 public:
  virtual ~ISpriteAtlasLoader() = default;
  // Target address → address loaded instead.
  virtual const std::map<std::string, std::string>& OverridenAddresses() const = 0;
  // Target address → catalog reference loaded instead; wins over an address override.
  virtual const std::map<std::string, AssetReferenceAtlas>& OverridenReferences() const = 0;
  virtual void OverrideWithAddress(const std::string& targetAddress, const std::string& newAdress) = 0;
  virtual void OverrideWithReference(const std::string& targetAddress, const AssetReferenceAtlas& newReference) = 0;
  virtual engine::Task<std::shared_ptr<engine::SpriteAtlas>> CreateSpriteAtalasTask(std::string address) = 0;
  virtual void ReleaseSpriteAtlas(const std::shared_ptr<engine::SpriteAtlas>& spriteAtlas) = 0;
};

// Loads atlases from the app's asset registry; the load completes in the Update
// phase and is not cancellable. An address whose folder holds sprites in a catalog
// ("QKCommon/icon_gem.png", …) is the atlas of those sprites, named after their files,
// so that content can ship an atlas as single pictures; else it is an atlas asset.
class DefaultSpriteAtlasLoader final : public ISpriteAtlasLoader {
 public:
  const std::map<std::string, std::string>& OverridenAddresses() const override { return overridenAddresses; }
  const std::map<std::string, AssetReferenceAtlas>& OverridenReferences() const override {
    return overridenReferences;
  }
  void OverrideWithAddress(const std::string& targetAddress, const std::string& newAdress) override;
  void OverrideWithReference(const std::string& targetAddress, const AssetReferenceAtlas& newReference) override;
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> CreateSpriteAtalasTask(std::string address) override;
  void ReleaseSpriteAtlas(const std::shared_ptr<engine::SpriteAtlas>& spriteAtlas) override;

 private:
  std::map<std::string, std::string> overridenAddresses;
  std::map<std::string, AssetReferenceAtlas> overridenReferences;
  // The sprite addresses of each gathered atlas, given back with it. Shared with the
  // loads, which may end after the loader has gone.
  std::shared_ptr<std::map<const engine::SpriteAtlas*, std::vector<std::string>>> gathered_ =
      std::make_shared<std::map<const engine::SpriteAtlas*, std::vector<std::string>>>();
};

}  // namespace hv
