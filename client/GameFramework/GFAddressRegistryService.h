#pragma once
// GFAddressRegistryService: the framework's fixed catalog addresses. At start-up it
// hands the app-icon address to the services whose dialogs show the icon and points
// the framework's atlas keys of the sprite-atlas service at their package addresses.
//
//   co_await hv::ServiceLocator::Get<hv::GFSpriteAtlasService>()->InitializeAsync();
//   hv::ServiceLocator::Get<hv::GFAddressRegistryService>()->Initialize();  // once; later calls do nothing
//
// The atlas overrides live in the atlas service's current loader, so Initialize comes
// after that loader is installed (it fails otherwise). Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/GFIAppUpdateService.h"
#include "GameFramework/Review/ReviewService.h"
#include "View/UI/SpriteAtlasService.h"

#include <memory>
#include <string>

namespace hv {

class GFAddressRegistryService : public Service<GFAddressRegistryService> {
 public:
  static constexpr const char* DialogAtlasAddress =
      "Packages/com.halvern.view/Runtime/Atlases/AutoRegistered/Dialog.spriteatlas";
  static constexpr const char* LocaleAtlasAddress =
      "Packages/com.halvern.localize.view/Runtime/Atlases/AutoRegistered/Locale.spriteatlas";
  static constexpr const char* GameListAtlasAddress =
      "Packages/com.halvern.house-ads.view/Runtime/Atlases/AutoRegistered/GameList.spriteatlas";

  using Dependencies =
      engine::Deps<AppService<GFIAppUpdateService>, AppService<ReviewService>, AppService<SpriteAtlasService>>;
  GFAddressRegistryService(GFIAppUpdateService* appUpdate, ReviewService* reviews, SpriteAtlasService* atlases);

  void Initialize();
  bool IsInitialized() const { return isInitialized; }

  // Held by a loader that is never loaded.
  const std::string& AppIconTextureAddress() const { return appIconTextureLoader->IconTextureAddress(); }
  // AtlasAddressFormat with each atlas's key.
  std::string DialogAtlasAddressDefault() const;
  std::string LocaleAtlasAddressDefault() const;
  std::string GameListAtlasAddressDefault() const;

  // An atlas key is its own address.
  std::string AtlasAddressFormat = "{0}";

 private:
  GFIAppUpdateService* appUpdate_;
  ReviewService* reviews_;
  SpriteAtlasService* atlases_;
  std::shared_ptr<GFAppIconTextureLoader> appIconTextureLoader;
  bool isInitialized = false;
};

}  // namespace hv
