/*
 * Resolves an address through the overrides and then loads it in one of two ways: as an atlas
 * asset, or as a set of single sprites gathered into a new atlas. A gathered atlas is recorded
 * with its sprite addresses, and that record tells the release which way the atlas came.
 */
#include "View/UI/SpriteAtlasLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/SpriteAssets.h"

namespace hv {

namespace {

using Gathered = std::map<const engine::SpriteAtlas*, std::vector<std::string>>;

// The parameters are taken by value because the coroutine goes on after its caller has returned.
engine::Task<std::shared_ptr<engine::SpriteAtlas>> GatherAsync(std::string tag, std::vector<std::string> addresses,
                                                               std::shared_ptr<Gathered> gathered) {
  auto& assets = engine::AssetRegistry::Instance();
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::string> held;
  try {
    for (const std::string& address : addresses) {
      auto loading = assets.LoadAsync<engine::Sprite>(address);
      sprites.push_back(co_await loading);
      // An address is noted only after its sprite has loaded, so a failure at the third of five
      // gives back exactly the first two.
      held.push_back(address);
    }
  } catch (...) {
    for (const std::string& address : held) assets.Release(address);
    throw;
  }
  auto atlas = std::make_shared<engine::SpriteAtlas>(std::move(tag), std::move(sprites));
  (*gathered)[atlas.get()] = std::move(held);
  co_return atlas;
}

}  // namespace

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
  // Only one redirection is made: if A leads to B and B has an override too, A still loads B.
  if (auto r = overridenReferences.find(target); r != overridenReferences.end()) {
    target = r->second.RuntimeKey();
  } else if (auto a = overridenAddresses.find(target); a != overridenAddresses.end()) {
    target = a->second;
  }
  auto& assets = engine::AssetRegistry::Instance();
  std::vector<std::string> sprites = assets.AddressesIn(target);
  // This is no coroutine, so the overrides are read during the call itself, and changing them
  // later does not touch a load already under way.
  if (sprites.empty()) return assets.LoadAsync<engine::SpriteAtlas>(std::move(target));
  engine::SpriteAssets::RegisterLoaders(assets);
  return GatherAsync(std::move(target), std::move(sprites), gathered_);
}

void DefaultSpriteAtlasLoader::ReleaseSpriteAtlas(const std::shared_ptr<engine::SpriteAtlas>& spriteAtlas) {
  if (!spriteAtlas) return;
  auto& assets = engine::AssetRegistry::Instance();
  // A gathered atlas was never loaded under its own address, so its sprites are released one by
  // one instead.
  if (auto g = gathered_->find(spriteAtlas.get()); g != gathered_->end()) {
    for (const std::string& address : g->second) assets.Release(address);
    gathered_->erase(g);
    return;
  }
  assets.Release(spriteAtlas);
}

}  // namespace hv
