/*
 * Copies the framework's fixed addresses into the update, review and sprite-atlas services in one
 * synchronous pass. The steps are plain overwrites, so a pass that fails part-way can be run again
 * from the start.
 */
#include "GameFramework/GFAddressRegistryService.h"

#include "GameFramework/AppUpdate/AppUpdateService.h"
#include "GameFramework/GFIAppUpdateService.h"

#include "GameFramework/GFSpriteAtlasService.h"
#include "GameFramework/Review/ReviewService.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Text/Formatter.h"

namespace hv {

GFAddressRegistryService::GFAddressRegistryService(GFIAppUpdateService* appUpdate, ReviewService* reviews,
                                                   SpriteAtlasService* atlases)
    : appUpdate_(appUpdate),
      reviews_(reviews),
      atlases_(atlases),
      appIconTextureLoader(std::make_shared<GFAppIconTextureLoader>()) {}

std::string GFAddressRegistryService::DialogAtlasAddressDefault() const {
  // With the default format "{0}" the key "Dialog" gives "Dialog"; a changed AtlasAddressFormat
  // shows up in the next call.
  return engine::Formatter::Format(AtlasAddressFormat, std::string(GFSpriteAtlasService::DialogAtlasKey));
}
std::string GFAddressRegistryService::LocaleAtlasAddressDefault() const {
  return engine::Formatter::Format(AtlasAddressFormat, std::string(GFSpriteAtlasService::LocaleAtlasKey));
}
std::string GFAddressRegistryService::GameListAtlasAddressDefault() const {
  return engine::Formatter::Format(AtlasAddressFormat, std::string(GFSpriteAtlasService::GameListAtlasKey));
}

void GFAddressRegistryService::Initialize() {
  if (isInitialized) return;

  // The agreement flow takes the same address once it is in the build.
  if (auto* update = dynamic_cast<AppUpdateService*>(appUpdate_)) {
    update->AssetsLoader->SetIconTextureAddress(AppIconTextureAddress());
  }
  reviews_->AppIconTextureAddress = AppIconTextureAddress();

  auto* atlases = atlases_;
  // The format serves keys that have no override, so "Shop" loads from "Shop".
  atlases->AddressFormat = AtlasAddressFormat;
  atlases->OverrideWithAddress(GFSpriteAtlasService::DialogAtlasKey, DialogAtlasAddress);
  atlases->OverrideWithAddress(GFSpriteAtlasService::LocaleAtlasKey, LocaleAtlasAddress);
  atlases->OverrideWithAddress(GFSpriteAtlasService::GameListAtlasKey, GameListAtlasAddress);

  // Set last, because an override throws while no loader is installed and the flag must then stay
  // false.
  isInitialized = true;
}

}  // namespace hv
