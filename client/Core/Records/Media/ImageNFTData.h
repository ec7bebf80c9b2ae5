#pragma once
// ImageNFTData: the art record of framed art: an entry of the world's framed-art
// list (or a plain image named by a node option), its absolute URL, and the kind
// of medium, told from the file's first bytes once they have arrived.
//
//   auto art = std::make_shared<hv::ImageNFTData>(entry, area);
//   art->SetHeaderData(header);                       // the downloader's first bytes
//   hv::ArtExtensionType kind = co_await art->ArtExtensionType();
//
// Hold it in a std::shared_ptr: a pending detection keeps the record alive until it
// ends, and Dispose ends it (with NONE). Main thread only; the detection waits
// across frames.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Media/IArtData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Math/Vector3.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class ImageNFTData : public IArtData, public std::enable_shared_from_this<ImageNFTData> {
 public:
  // `nftData` may be null (no entry): the URL is then empty.
  ImageNFTData(std::shared_ptr<const NFTMasterData::NFTData> nftData, const AreaMasterData& areaMasterData);
  ~ImageNFTData() override;

  const std::string& URI() const override { return uri_; }
  // The kind known so far, else waits (a frame at a time) for a download buffer and
  // tells the kind from its bytes, else from the URL's extension. A video is kept
  // for a plain image only. Fails with the URL's format error for an unusable URL.
  engine::Task<hv::ArtExtensionType> ArtExtensionType() override;
  // Sets and returns the kind by the URL's extension alone.
  hv::ArtExtensionType GetArtExtensionTypeByURI();

  void SetHeaderData(std::shared_ptr<engine::BufferDownloadHandler> header) override { header_ = std::move(header); }
  const std::shared_ptr<engine::BufferDownloadHandler>& DownloadHandler() const override { return download_; }
  void SetDownloadHandler(std::shared_ptr<engine::BufferDownloadHandler> handler) override {
    download_ = std::move(handler);
  }
  void Dispose() override;

  const std::shared_ptr<const NFTMasterData::NFTData>& NFTData() const { return nftData_; }
  engine::Vector3 TargetScale{1.f, 1.f, 1.f};
  const std::optional<std::string>& SwitchTag() const { return switchTag_; }
  void SetSwitchTag(std::string tag) { switchTag_ = std::move(tag); }

 private:
  static engine::Task<hv::ArtExtensionType> DetectAsync(std::shared_ptr<ImageNFTData> self);

  std::string uri_;
  std::shared_ptr<const NFTMasterData::NFTData> nftData_;
  std::shared_ptr<engine::BufferDownloadHandler> header_;
  std::shared_ptr<engine::BufferDownloadHandler> download_;
  hv::ArtExtensionType kind_ = hv::ArtExtensionType::NONE;
  std::unique_ptr<engine::CancellationTokenSource> cancellation_;
  std::optional<std::string> switchTag_;
};

}  // namespace hv
