#pragma once
// TextureLoaderExtensions: the one-texture loads and releases that assets loaders are
// built from; a cancelled load unloads the loader's assets before it passes the
// cancellation on.
//
//   texture_ = co_await hv::TextureLoaderExtensions::LoadSingleTexture(*this, address_, ct);
//   hv::TextureLoaderExtensions::UnlaodSingleTexture(*this, texture_);
//
// Main thread only.

#include "View/UI/IAssetsLoader.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class TextureLoaderExtensions {
 public:
  // None at once for an empty address. `loader` must outlive the load.
  static engine::Task<std::shared_ptr<engine::Texture2D>> LoadSingleTexture(IAssetsLoader& loader, std::string address,
                                                                            engine::CancellationToken ct);
  static void UnlaodSingleTexture(IAssetsLoader& loader, const std::shared_ptr<engine::Texture2D>& texture);
};

}  // namespace hv
