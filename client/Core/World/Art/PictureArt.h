#pragma once
// The picture kinds of a media frame: PNG and JPEG decoded through the texture
// service's queue, the first image of a GIF (composited on its logical screen) decoded
// on the worker pool, and SVG text rasterised by the SVG service. Each shows its
// picture on its RawImage at the picture's aspect ratio and owns the texture it made;
// a screen's texture copy is shown without being owned. Main thread only.

#include "Core/World/Art/ArtHub.h"

#include <memory>
#include <vector>

namespace hv {

class NFTArtPng : public NFTArt {
 public:
  void SetRawImage(engine::RawImage* image) { rawImage_ = image; }
  engine::RawImage* RawImage() const { return rawImage_.Get(); }
  void SetColorToDisplay(engine::Color colour) override;
  // Puts the texture on the image; a decoded one (not a screen's copy) frees the one
  // it replaces unless that was a screen's copy.
  void SetTexture(std::shared_ptr<engine::Texture2D> texture, bool isScreen);
  virtual void Resize();

 protected:
  void SetDataToDisplay() override;
  void ReleaseDisplay() override;

  engine::Ref<engine::RawImage> rawImage_;
  // The texture on the image is a screen's copy, not ours.
  bool showsCopy_ = false;
};

class NFTArtJpeg : public NFTArtPng {};

class NFTArtGif : public NFTArtPng {
 public:
  bool IsLoading() const { return isLoading_; }
  const std::vector<std::shared_ptr<engine::Texture2D>>& Frames() const { return frames_; }

 protected:
  void SetDataToDisplay() override;
  void ReleaseDisplay() override;

 private:
  engine::Task<void> LoadGif(std::vector<uint8_t> bytes);

  bool isLoading_ = false;
  std::vector<std::shared_ptr<engine::Texture2D>> frames_;
};

class NFTArtSvg : public NFTArtPng {
 protected:
  void SetDataToDisplay() override;

 private:
  // `address`: where the text came from, named when it is refused.
  engine::Task<void> Rasterise(std::string text, std::string address);
};

}  // namespace hv
