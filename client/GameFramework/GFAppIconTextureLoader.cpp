/*
 * Loads one texture by address and later hands it back through TextureLoaderExtensions, keeping it
 * in between as the record of what is owed to the catalog.
 */
#include "GameFramework/GFAppIconTextureLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

#include "View/UI/TextureLoaderExtensions.h"

#include <utility>

namespace hv {

namespace {

engine::Task<std::shared_ptr<engine::Texture2D>> LoadSingleTexture(IAssetsLoader& loader, std::string address,
                                                                   engine::CancellationToken ct) {
  return TextureLoaderExtensions::LoadSingleTexture(loader, std::move(address), std::move(ct));
}

void UnlaodSingleTexture(IAssetsLoader& loader, const std::shared_ptr<engine::Texture2D>& texture) {
  TextureLoaderExtensions::UnlaodSingleTexture(loader, texture);
}

}  // namespace

engine::Task<void> GFAppIconTextureLoader::LoadAssetsAsync(engine::CancellationToken ct) {
  auto load = LoadSingleTexture(*this, iconTextureAddress, std::move(ct));
  // The assignment runs after the await succeeds, so a failed or cancelled load leaves the field
  // as it was.
  iconTexture = co_await load;
}

void GFAppIconTextureLoader::UnlaodAssets() {
  if (!iconTexture) return;
  UnlaodSingleTexture(*this, iconTexture);
  // Emptying the field makes a second unload stop at the check above.
  iconTexture.reset();
}

}  // namespace hv
