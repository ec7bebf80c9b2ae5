#pragma once
// AvatarThumbnailService: the thumbnail picture of a skin or item address as a
// sprite (the whole texture, pivot at the lower-left corner, 100 pixels per unit),
// its image downloaded through the file cache. Every call makes a new texture and
// sprite, owned by the caller.
//
//   auto* thumbnails = hv::ServiceLocator::Get<hv::AvatarThumbnailService>();
//   auto loading = thumbnails->LoadThumbnailAsync(address, "512", ct);
//   std::shared_ptr<engine::Sprite> sprite = co_await loading;   // null: no master data
//
// A thumbnail file the server does not have gives a sprite of a plain white texture; a
// download that fails with an error gives a sprite over a 2x2 texture without an image.
// An address whose master data lacks its entry fails (engine::NotFoundException), and
// so does a size text or thumbnail path that is not a plain content path
// (engine::FormatException). Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Players/Avatar/AvatarDebugService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Records/Avatar/ThumbnailMasterData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace hv {

class AvatarThumbnailService : public Service<AvatarThumbnailService> {
 public:
  static constexpr std::string_view kDefaultSize = "256";
  // The name of the shared white texture of missing thumbnails.
  static constexpr std::string_view kWhiteTextureName = "VanduWhite";

  using Dependencies = engine::Deps<AppService<NetworkService>, AppService<AvatarDebugService>,
                                    AppService<AvatarMasterDataService>>;
  AvatarThumbnailService(NetworkService* network, AvatarDebugService* debug, AvatarMasterDataService* masters)
      : network_(network), debug_(debug), masters_(masters) {}

  engine::Task<std::shared_ptr<engine::Sprite>> LoadThumbnailAsync(std::string address, engine::CancellationToken ct);
  engine::Task<std::shared_ptr<engine::Sprite>> LoadThumbnailAsync(std::string address, std::string size,
                                                                   engine::CancellationToken ct);

  // None when the master data cannot be had.
  static engine::Task<std::optional<ThumbnailMasterData>> GetThumbnailMasterDataAsync(AvatarMasterDataService* masters,
                                                                                       std::string address,
                                                                                       std::string size,
                                                                                       engine::CancellationToken ct);

 private:
  NetworkService* network_;
  AvatarDebugService* debug_;
  AvatarMasterDataService* masters_;

  static std::shared_ptr<engine::Sprite> SpriteOf(std::shared_ptr<engine::Texture2D> texture);
  std::shared_ptr<engine::Texture2D> WhiteTexture();

  std::shared_ptr<engine::Texture2D> white_;
  // Gone with the service: a download that ends during the shutdown resumes a load that
  // must not touch the service any more.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace hv
