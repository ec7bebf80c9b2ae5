#pragma once
// GFAppIconTextureLoader: the assets loader of dialogs that show the app icon; loads
// the icon texture from the catalog while the dialog opens and gives it back when the
// dialog goes away. Each dialog gets a loader of its own.
//
//   auto icon = std::make_shared<hv::GFAppIconTextureLoader>();
//   co_await icon->LoadAssetsAsync(DestroyToken());     // IconTexture() now set
//   dialog->ApplyTexture(icon->IconTexture());
//   icon->UnlaodAssets();
//
// The loader must outlive its load. Main thread only.

#if __has_include("View/UI/IAssetsLoader.h")
#include "View/UI/IAssetsLoader.h"
#else
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

// The view framework's loader interfaces, as the dialog framework declares them; this
// copy goes once that header is in the build.
namespace hv {

class IAssetsLoader {
 public:
  virtual ~IAssetsLoader() = default;
  virtual engine::Task<void> LoadAssetsAsync(engine::CancellationToken ct) = 0;
  virtual void UnlaodAssets() = 0;
};

class IIconTextureLoader : public virtual IAssetsLoader {
 public:
  virtual const std::string& IconTextureAddress() const = 0;
  virtual void SetIconTextureAddress(std::string address) = 0;
  virtual std::shared_ptr<engine::Texture2D> IconTexture() const = 0;
};

}  // namespace hv
#endif

#include <memory>
#include <string>

namespace hv {

class GFAppIconTextureLoader : public IIconTextureLoader {
 public:
  static constexpr const char* IconTextureAddressDefault = "System/Textures/AppIcon";

  const std::string& IconTextureAddress() const override { return iconTextureAddress; }
  void SetIconTextureAddress(std::string address) override { iconTextureAddress = std::move(address); }
  std::shared_ptr<engine::Texture2D> IconTexture() const override { return iconTexture; }

  // A failed load passes its error on and leaves IconTexture empty.
  engine::Task<void> LoadAssetsAsync(engine::CancellationToken ct) override;
  // Gives the texture back to the catalog; nothing when none is loaded.
  void UnlaodAssets() override;

 private:
  std::string iconTextureAddress = IconTextureAddressDefault;
  std::shared_ptr<engine::Texture2D> iconTexture;
};

}  // namespace hv
