/*
 * Turns an avatar address into a sprite in two stages: the master data lookup yields a thumbnail
 * record, then the network service downloads the bytes for that record. The lookup is static and
 * works from the master data service it is handed, while the loading coroutine joins both stages
 * and settles on the picture, a placeholder or null. Since the service can be destroyed during
 * either wait, the loader tests a liveness token after each one before it touches a member again.
 */
#include "Core/Players/Avatar/AvatarThumbnailService.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/AvatarDebugService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Texture2D.h"

namespace hv {

engine::Task<std::shared_ptr<engine::Sprite>> AvatarThumbnailService::LoadThumbnailAsync(std::string address,
                                                                                       engine::CancellationToken ct) {
  auto loading = LoadThumbnailAsync(std::move(address), std::string(kDefaultSize), std::move(ct));
  co_return co_await loading;
}

engine::Task<std::optional<ThumbnailMasterData>> AvatarThumbnailService::GetThumbnailMasterDataAsync(
    AvatarMasterDataService* masters, std::string address, std::string size, engine::CancellationToken ct) {
  // Checked ahead of the lookup, so a bad size fails even for an address that has no master data.
  AvatarContentPath::RequireSafeId(size, "thumbnail size");
  auto loading = masters->LoadMasterDataByAddressAsync(address, ct);
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  if (!master) co_return std::nullopt;
  const auto data = PlayerAvatarAddress::GetAvatarAddressData(address);
  const std::string customId = data.customId.value_or("");
  const AvatarBaseData* entry = nullptr;
  if (data.AvatarType == AvatarType::Skin) entry = master->GetSkinData(customId);
  else entry = master->GetItemData(customId);
  // At most 200 characters of the address go into the message, which bounds its length.
  if (!entry) throw engine::NotFoundException("no avatar entry for '" + address.substr(0, 200) + "'");
  ThumbnailMasterData thumbnail = entry->GetThumbnailMasterData(master->isUserResource, size);
  // The path becomes a URL and a file below the data folder.
  AvatarContentPath::RequireSafePath(thumbnail.thum_path, "thumbnail path");
  co_return thumbnail;
}

engine::Task<std::shared_ptr<engine::Sprite>> AvatarThumbnailService::LoadThumbnailAsync(std::string address,
                                                                                       std::string size,
                                                                                       engine::CancellationToken ct) {
  // Kept in the coroutine frame, so it can still be tested once the service and its fields are
  // gone.
  const std::weak_ptr<const bool> alive = alive_;
  std::optional<ThumbnailMasterData> thumbnail;
  try {
    auto finding = GetThumbnailMasterDataAsync(masters_, std::move(address), std::move(size), ct);
    thumbnail = co_await finding;
  } catch (const engine::OperationCanceledException&) {
    co_return nullptr;  // a cancelled request has no thumbnail
  }
  if (alive.expired() || ct.IsCancellationRequested() || !thumbnail) co_return nullptr;

  auto record = std::make_shared<ThumbnailMasterData>(*thumbnail);
  // Starts present but empty: a download that throws leaves it so and continues to the image step
  // below, while a nullopt result selects the white placeholder.
  std::optional<engine::Bytes> data = engine::Bytes{};
  try {
    auto downloading = network_->DownloadByteArrayAsync(record);
    data = co_await downloading;
  } catch (const engine::OperationCanceledException&) {
    // A cancelled download reaches the caller as an exception, unlike a cancelled lookup, which
    // gives null.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("thumbnail {} failed: {}", record->GetRemoteUri(), e.what());
  }
  if (alive.expired()) co_return nullptr;
  if (!data) {
    debug_->Log("Thumbnail: Image not found. url=" + record->GetRemoteUri());
    co_return SpriteOf(WhiteTexture());
  }
  // The initial 2x2 size remains only if no image is loaded; SpriteOf must run after LoadImage
  // because it reads the final size.
  auto texture = engine::Texture2D::Create(2, 2);
  texture->LoadImage(*data);
  co_return SpriteOf(std::move(texture));
}

std::shared_ptr<engine::Sprite> AvatarThumbnailService::SpriteOf(std::shared_ptr<engine::Texture2D> texture) {
  // A 256x256 texture gives the rect (0, 0, 256, 256), so at 100 pixels per unit the sprite is
  // 2.56 units wide.
  const engine::Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return std::make_shared<engine::Sprite>("thumbnail", rect, engine::Vector2{0, 0}, 100.f, engine::Vector4{},
                                          std::move(texture));
}

std::shared_ptr<engine::Texture2D> AvatarThumbnailService::WhiteTexture() {
  // Made on first use and again if the shared texture was destroyed meanwhile; holding the pointer
  // alone does not prove it is still usable.
  if (!white_ || !white_->IsAlive()) {
    white_ = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32);
    std::vector<engine::Color8> pixels(16, engine::Color8{255, 255, 255, 255});
    white_->SetPixels32(pixels);
    // Shared by every missing thumbnail: the views that free their icons leave it alone by this name.
    white_->SetName(std::string(kWhiteTextureName));
  }
  return white_;
}

}  // namespace hv
