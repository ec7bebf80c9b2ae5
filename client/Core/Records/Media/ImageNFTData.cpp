/*
 * Works out the kind of a framed-art medium and releases its buffers. Detection is a coroutine
 * that waits for a buffer, tests its bytes, falls back to the URL and keeps the answer in kind_
 * for later calls. Dispose shares the cancellation source with it and so can end the wait.
 */
#include "Core/Records/Media/ImageNFTData.h"

#include "Base/Network/TextureDownloadHandler.h"
#include "Core/Records/Constants/NFTDataConstants.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <span>

namespace hv {

ImageNFTData::ImageNFTData(std::shared_ptr<const NFTMasterData::NFTData> nftData,
                           const AreaMasterData& areaMasterData)
    : nftData_(std::move(nftData)), cancellation_(std::make_unique<engine::CancellationTokenSource>()) {
  if (nftData_) uri_ = areaMasterData.ResolveRelative_AbsolutePath(nftData_->uri);
}

ImageNFTData::~ImageNFTData() {
  if (cancellation_) cancellation_->Cancel();
}

// shared_from_this throws when no shared_ptr owns the record. The coroutine takes that pointer by
// value and so keeps the record alive across frames.
engine::Task<hv::ArtExtensionType> ImageNFTData::ArtExtensionType() { return DetectAsync(shared_from_this()); }

engine::Task<hv::ArtExtensionType> ImageNFTData::DetectAsync(std::shared_ptr<ImageNFTData> self) {
  if (self->kind_ != hv::ArtExtensionType::NONE) co_return self->kind_;

  // After a Dispose that dropped the source there is no wait, and the test runs at once.
  if (self->cancellation_) {
    ImageNFTData* art = self.get();
    std::function<bool()> ready = [art] {
      return art->header_ || art->download_ || art->kind_ != hv::ArtExtensionType::NONE;
    };
    // The token is copied out first because Dispose may destroy its source during the wait.
    const engine::CancellationToken token = self->cancellation_->Token();
    try {
      auto wait = engine::WaitUntil(ready, token);
      co_await wait;
    } catch (const engine::OperationCanceledException&) {
      // Disposed while waiting: there is nothing to test.
      co_return self->kind_;
    }
  }
  // The kind may have been set during the wait, by GetArtExtensionTypeByURI or another detection.
  if (self->kind_ != hv::ArtExtensionType::NONE) co_return self->kind_;

  const bool plainImage = self->nftData_ && self->nftData_->IsNotNft;
  const auto& tested = plainImage ? self->download_ : self->header_;
  std::span<const uint8_t> bytes;
  if (tested) bytes = tested->Data();
  hv::ArtExtensionType kind = NFTDataConstants::GetExtensionByByte(bytes);
  if (kind == hv::ArtExtensionType::NONE) kind = NFTDataConstants::GetExtensionByURI(self->uri_);
  // Token media play as images only; a video stands only for a plain image.
  if (kind == hv::ArtExtensionType::MP4 && !plainImage) kind = hv::ArtExtensionType::NONE;
  // NONE also means "not yet known", so storing it lets a later call test again.
  self->kind_ = kind;
  co_return kind;
}

hv::ArtExtensionType ImageNFTData::GetArtExtensionTypeByURI() {
  kind_ = NFTDataConstants::GetExtensionByURI(uri_);
  return kind_;
}

void ImageNFTData::Dispose() {
  // A pending detection ends even when nothing was downloaded yet; otherwise it
  // would wait for a download that will never come.
  if (cancellation_) cancellation_->Cancel();
  if (!download_) return;
  // Only an image download holds a texture, and it must be destroyed while the handler can still
  // be reached.
  if (auto* image = dynamic_cast<hv::TextureDownloadHandler*>(download_.get()); image && image->Texture()) {
    image->Texture()->Destroy();
  }
  header_.reset();
  download_.reset();
  cancellation_.reset();
}

}  // namespace hv
