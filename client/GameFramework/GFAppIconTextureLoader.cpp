#include "GameFramework/GFAppIconTextureLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

#if __has_include("View/UI/TextureLoaderExtensions.h")
#include "View/UI/TextureLoaderExtensions.h"
#define HV_HAS_TEXTURE_LOADER_EXTENSIONS 1
#endif

#include <utility>

namespace hv {

namespace {

#ifndef HV_HAS_TEXTURE_LOADER_EXTENSIONS
// The dialog framework's one-texture load, until its helper is in the build: none for
// an empty address, and a cancelled load unloads the loader before passing it on.
engine::Task<std::shared_ptr<engine::Texture2D>> LoadSingleTexture(IAssetsLoader& loader, std::string address,
                                                                   engine::CancellationToken ct) {
  if (address.empty()) co_return nullptr;
  auto load = engine::AssetRegistry::Instance().LoadAsync<engine::Texture2D>(std::move(address), ct);
  bool canceled = false;
  std::shared_ptr<engine::Texture2D> texture;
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

void UnlaodSingleTexture(IAssetsLoader&, const std::shared_ptr<engine::Texture2D>& texture) {
  if (texture) engine::AssetRegistry::Instance().Release(texture);
}
#else
engine::Task<std::shared_ptr<engine::Texture2D>> LoadSingleTexture(IAssetsLoader& loader, std::string address,
                                                                   engine::CancellationToken ct) {
  return TextureLoaderExtensions::LoadSingleTexture(loader, std::move(address), std::move(ct));
}

void UnlaodSingleTexture(IAssetsLoader& loader, const std::shared_ptr<engine::Texture2D>& texture) {
  TextureLoaderExtensions::UnlaodSingleTexture(loader, texture);
}
#endif

}  // namespace

engine::Task<void> GFAppIconTextureLoader::LoadAssetsAsync(engine::CancellationToken ct) {
  auto load = LoadSingleTexture(*this, iconTextureAddress, std::move(ct));
  iconTexture = co_await load;
}

void GFAppIconTextureLoader::UnlaodAssets() {
  if (!iconTexture) return;
  UnlaodSingleTexture(*this, iconTexture);
  iconTexture.reset();
}

}  // namespace hv
