#pragma once
// ArtData: the media records of the framed art and screens of a world. A record holds
// the media's address, its downloads and its media type (ArtExtensionType), which
// becomes known from the address, the first bytes or the fixed type of a screen, and
// can be awaited until then.
//
//   auto record = std::make_unique<hv::ImageNFTData>(entry, "", scale);
//   record->SetTypeFromAddress();                      // option images and videos
//   hv::ArtExtensionType type = co_await record->GetArtExtensionType();
//
// Media addresses are taken only when they are https, or http to this machine (the
// development server); any other address becomes empty, so nothing is fetched for it.
// Dispose ends every wait for the type with OperationCanceledException. Main thread only.

#include "Core/Records/Area/NFTMasterData.h"
#include "Core/Records/Area/ScreenMasterData.h"
#include "Core/Records/Media/ArtExtensionType.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Net/WebRequest.h"
#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {


// ".png", ".jpg"/".jpeg", ".gif", ".svg", ".mp4", ".webp" of the address's path (its
// query left out), compared as written; NONE otherwise.
ArtExtensionType ArtTypeOfAddress(std::string_view uri);
// The type the first bytes name by their signature; NONE when none matches.
ArtExtensionType ArtTypeOfSignature(std::span<const uint8_t> bytes);
// The address without its query (the part from the first "?").
std::string OriginURIOf(std::string_view uri);
// https anywhere, http to 127.0.0.1, localhost or [::1] only.
bool IsAllowedMediaAddress(std::string_view uri);

// A whole media file is cut off past this size: the transfer stops and fails.
class MediaDownloadHandler : public engine::BufferDownloadHandler {
 public:
  static constexpr size_t MaxBytes = size_t{64} << 20;
  MediaDownloadHandler() : BufferDownloadHandler(MaxBytes) {}
};

// The payload of an Avatar_Count room record: `data` is an AvatarCountScreenData's JSON.
struct SyncScreenData {
  std::string screenName;
  int32_t artExtensionType = -1;
  std::string data;
};
HV_RECORD(SyncScreenData, screenName, artExtensionType, data)

struct AvatarCountScreenData {
  enum class Type : int32_t { Message = 0, Count = 1 };
  std::string message;
  int32_t count = 0;
  std::vector<std::string> survivorsList;
  Type type = Type::Message;
};
HV_RECORD(AvatarCountScreenData, message, count, survivorsList, type)

// The records of the frames and screens here (their own namespace keeps them apart from
// the records of Core/Records/Media, which the material code reads).
namespace art {

class IArtData {
 public:
  virtual ~IArtData();
  IArtData(const IArtData&) = delete;
  IArtData& operator=(const IArtData&) = delete;

  const std::string& URI() const { return uri_; }
  std::string OriginURI() const { return OriginURIOf(uri_); }

  // Resolves once the type is known; OperationCanceledException once disposed.
  engine::Task<ArtExtensionType> GetArtExtensionType();
  std::optional<ArtExtensionType> KnownType() const { return type_; }

  void SetHeaderData(std::shared_ptr<engine::BufferDownloadHandler> header);
  const std::shared_ptr<engine::BufferDownloadHandler>& DownloadHandler() const { return download_; }
  void SetDownloadHandler(std::shared_ptr<engine::BufferDownloadHandler> download);

  // Releases the downloads and textures and ends the waits.
  virtual void Dispose();
  bool IsDisposed() const { return disposed_; }

 protected:
  explicit IArtData(std::string uri);
  void SetType(ArtExtensionType type) { type_ = type; }
  // Bytes arrived (a header or a whole file): a record typed by its bytes looks now.
  virtual void OnBytes(std::span<const uint8_t>) {}

 private:
  std::string uri_;
  std::optional<ArtExtensionType> type_;
  std::shared_ptr<engine::BufferDownloadHandler> header_;
  std::shared_ptr<engine::BufferDownloadHandler> download_;
  engine::CancellationTokenSource disposedSource_;
  bool disposed_ = false;
};

// Framed art of the NFT list, or an option image or video (IsNotNft).
class ImageNFTData : public IArtData {
 public:
  // `resolve` makes the entry's address absolute (none: refused).
  ImageNFTData(NFTMasterData::NFTData data, std::string switchTag, engine::Vector3 targetScale,
               const std::function<std::optional<std::string>(std::string_view)>& resolve = {});

  const NFTMasterData::NFTData& Data() const { return data_; }
  bool IsNotNft() const { return data_.IsNotNft; }
  const std::string& SwitchTag() const { return switchTag_; }
  engine::Vector3 TargetScale() const { return targetScale_; }
  void SetTargetScale(engine::Vector3 scale) { targetScale_ = scale; }
  // Option media: the type of the address's extension (MP4 counts here only).
  void SetTypeFromAddress();

 protected:
  void OnBytes(std::span<const uint8_t> bytes) override;

 private:
  NFTMasterData::NFTData data_;
  std::string switchTag_;
  engine::Vector3 targetScale_;
};

// One named screen of the screen master.
class ImageScreenData : public IArtData {
 public:
  using ScreenInfo = ScreenMasterData::Data::ScreenInfo;
  // The screen named `screenName` of the master's screens in force; a name the master
  // does not list gives an empty entry of type NONE.
  ImageScreenData(const ScreenMasterData& master, std::string_view screenName,
                  const std::function<std::optional<std::string>(std::string_view)>& resolve = {});
  // A screen entry with its absolute address (checked as every media address is).
  ImageScreenData(ScreenInfo info, std::string uri);

  ScreenInfo& Info() { return info_; }
  const ScreenInfo& Info() const { return info_; }
  engine::Vector2 TargetScale() const { return targetScale_; }
  void SetTargetScale(engine::Vector2 scale) { targetScale_ = scale; }
  // A texture handed in place of a download; the record keeps it alive.
  const std::shared_ptr<engine::Texture2D>& TextureCopy() const { return textureCopy_; }
  void SetTextureCopy(std::shared_ptr<engine::Texture2D> texture) { textureCopy_ = std::move(texture); }
  void Dispose() override;

  // The screen type text of the master to its media type; images by their address.
  static ArtExtensionType TypeOf(const ScreenInfo& info, std::string_view uri);

 private:
  ScreenInfo info_;
  engine::Vector2 targetScale_;
  std::shared_ptr<engine::Texture2D> textureCopy_;
};

}  // namespace art

}  // namespace hv
