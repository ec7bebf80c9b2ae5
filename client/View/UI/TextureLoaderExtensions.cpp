/*
 * Fetches one texture from the asset registry for a loader and gives it back. A cancelled load
 * first makes the loader unload, then throws the cancellation anew.
 */
#include "View/UI/TextureLoaderExtensions.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Render/Texture2D.h"

namespace hv {

engine::Task<std::shared_ptr<engine::Texture2D>> TextureLoaderExtensions::LoadSingleTexture(
    IAssetsLoader& loader, std::string address, engine::CancellationToken ct) {
  if (address.empty()) co_return nullptr;
  auto load = engine::AssetRegistry::Instance().LoadAsync<engine::Texture2D>(std::move(address), ct);
  bool canceled = false;
  std::shared_ptr<engine::Texture2D> texture;
  // Only a cancellation is caught; another failure goes straight to the caller, without unloading
  // the loader.
  try {
    texture = co_await load;
  } catch (const engine::OperationCanceledException&) {
    canceled = true;
  }
  if (canceled) {
    loader.UnlaodAssets();
    throw engine::OperationCanceledException("The operation was canceled.");
  }
  co_return texture;
}

void TextureLoaderExtensions::UnlaodSingleTexture(IAssetsLoader&, const std::shared_ptr<engine::Texture2D>& texture) {
  // Null is accepted, as a load with an empty address returns it.
  if (texture) engine::AssetRegistry::Instance().Release(texture);
}

}  // namespace hv
