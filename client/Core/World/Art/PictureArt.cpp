/*
 * Turns downloaded data into a texture and puts it on a RawImage. The display methods start a
 * decode and return at once, so the picture changes later, when the coroutine resumes. Decoded
 * bitmaps and rasterised SVG both end in NFTArtPng::SetTexture, while a GIF keeps its textures in
 * frames_. showsCopy_ marks a shown texture that SetTexture and ReleaseDisplay must not destroy.
 */
#include "Core/World/Art/PictureArt.h"

#include "Core/World/Media/NFTService.h"
#include "Core/World/Media/SVGService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Image/ImageDecoder.h"
#include "engine/UI/Sprite.h"

namespace hv {

void NFTArtPng::SetColorToDisplay(engine::Color colour) {
  if (auto* image = rawImage_.Get()) image->SetColor(colour);
}

void NFTArtPng::SetTexture(std::shared_ptr<engine::Texture2D> texture, bool isScreen) {
  engine::RawImage* image = rawImage_.Get();
  if (!texture || !image) return;
  std::shared_ptr<engine::Texture2D> previous = image->texture();
  // Read before the flag is overwritten, because it describes the texture being replaced.
  const bool previousWasCopy = showsCopy_;
  image->SetTexture(texture);
  showsCopy_ = isScreen;
  Resize();
  // The same texture may be set again, and it must then survive.
  if (!isScreen && previous && previous != texture && !previousWasCopy) previous->Destroy();
  SetColorToDisplay(engine::Color(1, 1, 1, 1));
}

void NFTArtPng::Resize() {
  engine::RawImage* image = rawImage_.Get();
  // A height of zero would make the ratio a division by zero. A 1600 by 900 picture gives about
  // 1.78.
  if (!image || !image->texture() || image->texture()->height() == 0) return;
  const auto& t = *image->texture();
  SetAspectRatio(static_cast<float>(t.width()) / static_cast<float>(t.height()), &image->rectTransform());
}

void NFTArtPng::SetDataToDisplay() {
  // A screen's copy is ready to show, so it takes precedence over decoding the download.
  if (auto* screen = dynamic_cast<art::ImageScreenData*>(artData_); screen && screen->TextureCopy()) {
    SetTexture(screen->TextureCopy(), true);
    return;
  }
  if (!artData_ || !artData_->DownloadHandler()) return;
  std::vector<uint8_t> bytes = artData_->DownloadHandler()->Data();
  // The data is passed as arguments, not captured: the coroutine frame keeps its arguments, while
  // captures would die with the temporary lambda.
  [](NFTArtPng* self, std::vector<uint8_t> data) -> engine::Task<void> {
    auto decoding = self->services_.nft->CreateTexture2DAsync(std::move(data), self->DestroyToken());
    std::shared_ptr<engine::Texture2D> texture = co_await decoding;
    self->SetTexture(std::move(texture), false);
  }(this, std::move(bytes)).Forget();
}

void NFTArtPng::ReleaseDisplay() {
  engine::RawImage* image = rawImage_.Get();
  if (!image) return;
  std::shared_ptr<engine::Texture2D> texture = image->texture();
  // Taken off the image first, so the image does not hold a destroyed texture.
  image->SetTexture(nullptr);
  if (texture && !showsCopy_) texture->Destroy();
  showsCopy_ = false;
}

/* GIF */

void NFTArtGif::SetDataToDisplay() {
  // A delivery that comes during a decode is ignored, so two decodes never compete for frames_.
  if (isLoading_) return;
  if (!artData_ || !artData_->DownloadHandler()) return;
  isLoading_ = true;
  LoadGif(artData_->DownloadHandler()->Data()).Forget();
}

engine::Task<void> NFTArtGif::LoadGif(std::vector<uint8_t> bytes) {
  std::vector<std::shared_ptr<engine::Texture2D>> frames;
  try {
    // The first image composited at its offset on the logical screen, whose size the
    // texture takes.
    auto decoding = engine::RunOnThreadPool(
        [data = std::move(bytes)] {
          engine::ImageDecodeOptions options;
          options.channels = 4;
          return engine::DecodeImage(data, options);
        },
        DestroyToken());
    std::optional<engine::DecodedImage> image = co_await decoding;
    if (image) frames.push_back(engine::Texture2D::FromImage(*image));
  } catch (const engine::OperationCanceledException&) {
    // Cancellation comes from the object's own destruction, so the coroutine leaves without
    // touching its members.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("GIF art {}: {}", name(), e.what());
  }
  // A failed file leaves the picture as it was; a later delivery tries again.
  isLoading_ = false;
  if (frames.empty()) co_return;
  // Nothing suspends between here and SetTexture, so the image is not drawn with a destroyed
  // frame.
  for (auto& old : frames_) {
    if (old) old->Destroy();
  }
  frames_ = std::move(frames);
  if (engine::RawImage* image = rawImage_.Get()) {
    image->SetTexture(frames_.front());
    showsCopy_ = true;  // owned through frames_
    Resize();
  }
  SetColorToDisplay(engine::Color(1, 1, 1, 1));
}

void NFTArtGif::ReleaseDisplay() {
  // The frames are destroyed below, so the image lets go of them first.
  if (engine::RawImage* image = rawImage_.Get()) image->SetTexture(nullptr);
  showsCopy_ = false;
  for (auto& frame : frames_) {
    if (frame) frame->Destroy();
  }
  frames_.clear();
}

/* SVG */

void NFTArtSvg::SetDataToDisplay() {
  if (!artData_ || !artData_->DownloadHandler()) return;
  Rasterise(artData_->DownloadHandler()->Text(), artData_->URI()).Forget();
}

engine::Task<void> NFTArtSvg::Rasterise(std::string text, std::string address) {
  auto making = services_.svg->CreateSpriteAsync(std::move(text), DestroyToken(), std::move(address));
  std::shared_ptr<engine::Sprite> sprite = co_await making;
  if (!sprite || !sprite->texture()) {
    // A failed drawing hides the image by making it transparent; a later SetTexture makes it white
    // again.
    SetColorToDisplay(engine::Color(0, 0, 0, 0));
    co_return;
  }
  const engine::Rect r = sprite->rect();
  const int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
  std::shared_ptr<engine::Texture2D> texture;
  // A rect that is empty or larger than the texture cannot be cropped, so the whole texture is
  // copied instead.
  if (width > 0 && height > 0 && width <= sprite->texture()->width() && height <= sprite->texture()->height()) {
    texture = sprite->texture()->Crop(static_cast<int>(r.x), static_cast<int>(r.y), width, height);
  } else {
    texture = sprite->texture()->Copy(false);
  }
  // This is a separate texture, since SetTexture later destroys what it was given, and the
  // sprite's own must not be affected.
  SetTexture(std::move(texture), false);
}

}  // namespace hv
