#include "View/UI/SpriteAtlasLoader.h"

#include "engine/Assets/AssetRegistry.h"

namespace hv {

void DefaultSpriteAtlasLoader::OverrideWithAddress(const std::string& targetAddress, const std::string& newAdress) {
  overridenAddresses[targetAddress] = newAdress;
}

void DefaultSpriteAtlasLoader::OverrideWithReference(const std::string& targetAddress,
                                                     const AssetReferenceAtlas& newReference) {
  overridenReferences[targetAddress] = newReference;
}

engine::Task<std::shared_ptr<engine::SpriteAtlas>> DefaultSpriteAtlasLoader::CreateSpriteAtalasTask(
    std::string address) {
  std::string target = std::move(address);
  if (auto r = overridenReferences.find(target); r != overridenReferences.end()) {
    target = r->second.RuntimeKey();
  } else if (auto a = overridenAddresses.find(target); a != overridenAddresses.end()) {
    target = a->second;
  }
  return engine::AssetRegistry::Instance().LoadAsync<engine::SpriteAtlas>(std::move(target));
}

void DefaultSpriteAtlasLoader::ReleaseSpriteAtlas(const std::shared_ptr<engine::SpriteAtlas>& spriteAtlas) {
  if (spriteAtlas) engine::AssetRegistry::Instance().Release(spriteAtlas);
}

}  // namespace hv
