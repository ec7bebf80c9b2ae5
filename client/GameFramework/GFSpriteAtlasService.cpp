/*
 * Forwards start-up initialisation and the parallel preload of a key list to the shared
 * sprite-atlas service, which does the loading.
 */
#include "GameFramework/GFSpriteAtlasService.h"

#include "View/UI/SpriteAtlasService.h"

#include "engine/Async/Waits.h"

#include <memory>
#include <utility>

namespace hv {

GFSpriteAtlasService::GFSpriteAtlasService(SpriteAtlasService* atlases)
    : PreloadAtlasKeys{DialogAtlasKey, LocaleAtlasKey}, atlases_(atlases) {}

engine::Task<void> GFSpriteAtlasService::InitializeAsync() {
  if (atlases_->IsInitalized()) co_return;
  // The null argument selects the atlas service's default loader.
  auto init = atlases_->InitializeAsync(nullptr);
  co_await init;
}

engine::Task<void> GFSpriteAtlasService::PreloadAtlasesAsync() {
  auto* atlases = atlases_;
  std::vector<engine::Task<std::shared_ptr<engine::SpriteAtlas>>> loads;
  loads.reserve(PreloadAtlasKeys.size());
  // Keys are read at the time of the call, so a changed list takes effect on the next preload.
  for (const auto& key : PreloadAtlasKeys) loads.push_back(atlases->LoadAsync(key, {}));
  // Nothing of this service is read past here: the loads hold what they need.
  auto all = engine::WhenAll(std::move(loads));
  co_await all;
}

}  // namespace hv
