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

#include "View/UI/IAssetsLoader.h"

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
