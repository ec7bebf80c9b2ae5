#pragma once
// IAssetsLoader: a dialog's loader of extra assets (icons, textures), run before the
// dialog shows and undone when it is destroyed; with the icon-texture loader and the
// texture appliers that dialogs showing an icon implement.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace hv {

class IAssetsLoader {
 public:
  virtual ~IAssetsLoader() = default;
  virtual engine::Task<void> LoadAssetsAsync(engine::CancellationToken ct) = 0;
  // The spelling is the one the app's loaders already implement.
  virtual void UnlaodAssets() = 0;
};

class IIconTextureLoader : public virtual IAssetsLoader {
 public:
  virtual const std::string& IconTextureAddress() const = 0;
  virtual void SetIconTextureAddress(std::string address) = 0;
  virtual std::shared_ptr<engine::Texture2D> IconTexture() const = 0;
};

class ITextureApplier {
 public:
  virtual ~ITextureApplier() = default;
  virtual void ApplyTexture(std::shared_ptr<engine::Texture2D> texture) = 0;
};

// Markers: the dialog shows an icon / the app icon handed over by its owner.
class IIconTextureApplier : public virtual ITextureApplier {};
class IAppIconTextureApplier : public virtual IIconTextureApplier {};

}  // namespace hv
