#pragma once
// ImageScreenData: the art record of a screen named in "screen.json": the screen's
// entry, its content URL (with a cache-buster, so a changed file at the same address
// is fetched again) and the kind of its content.
//
//   auto screen = std::make_shared<hv::ImageScreenData>(area->screenMasterData, "tv01", *area);
//   hv::ArtExtensionType kind = co_await screen->ArtExtensionType();   // ScreenVideo, TextChat...
//
// Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Media/IArtData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hv {

class ImageScreenData : public IArtData {
 public:
  enum class DataType : int32_t { Video = 0, Image = 1, Chat = 2, Auction = 3, Avatar_Count = 4, None = 5 };
  static constexpr char URLParameterWord = '?';

  // Looks the screen up by name in `current`'s list when there is one, else in
  // `origin`'s; the last entry of that name wins. Without a master nothing is found.
  ImageScreenData(std::shared_ptr<const ScreenMasterData> masterData, std::string screenName,
                  const AreaMasterData& areaMasterData);
  ~ImageScreenData() override;

  // With the cache-buster unless the screen's address has a query of its own.
  const std::string& URI() const override { return uri_; }
  const std::string& OriginURI() const { return originUri_; }
  // From the screen's type; for images and unknown types from the URL's extension
  // (failing with the URL's format error for a blank URL). Not stored.
  engine::Task<hv::ArtExtensionType> ArtExtensionType() override;

  void SetHeaderData(std::shared_ptr<engine::BufferDownloadHandler> header) override { header_ = std::move(header); }
  const std::shared_ptr<engine::BufferDownloadHandler>& DownloadHandler() const override { return download_; }
  void SetDownloadHandler(std::shared_ptr<engine::BufferDownloadHandler> handler) override {
    download_ = std::move(handler);
  }
  void Dispose() override;

  const ScreenMasterData::Data::ScreenInfo* ScreenInfo() const { return screenInfo_ ? &*screenInfo_ : nullptr; }
  DataType GetDataType() const { return dataType_; }
  engine::Vector2 TargetScale{1.f, 1.f};
  std::shared_ptr<engine::Texture2D> TextureCopy;

  // "video", "image", "chat", "auction", "avatar_count"; anything else None.
  static DataType GetDataType(std::string_view text);
  // "?hoge=" and the local date and time as yyyyMMddHHmmss.
  static std::string AdditionalURIWord();

 private:
  void ResolveAbsoluteUri(const std::string& uri, const AreaMasterData& areaMasterData);
  static engine::Task<hv::ArtExtensionType> KindAsync(DataType type, std::string uri);

  std::shared_ptr<const ScreenMasterData> master_;
  std::string screenName_;
  std::string uri_;
  std::string originUri_;
  DataType dataType_ = DataType::None;
  std::optional<ScreenMasterData::Data::ScreenInfo> screenInfo_;
  std::shared_ptr<engine::BufferDownloadHandler> header_;
  std::shared_ptr<engine::BufferDownloadHandler> download_;
  std::unique_ptr<engine::CancellationTokenSource> cancellation_;
};

}  // namespace hv
