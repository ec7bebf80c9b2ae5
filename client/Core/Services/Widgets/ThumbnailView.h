#pragma once
// ThumbnailView: shows a texture in a raw image and sizes that image's frame to the
// texture's aspect ratio: ShortSide shrinks the frame along the picture's shorter side
// (the whole picture fits the frame as laid out before), LongSide stretches it along
// the longer side (the picture covers it).
//
//   view->SetThumbnail(texture);                 // the view now owns what it shows
//   auto load = view->SetThumbnail(path, DestroyToken());
//
// The fit multiplies the frame's current size, so each SetThumbnail scales it again.
// The shown texture is destroyed with the view. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <memory>
#include <string>

namespace hv {

class ThumbnailView : public engine::Behaviour {
 public:
  enum class Fit : int { LongSide = 0, ShortSide = 1 };

  // Reads and decodes the image file and shows it; a missing or unreadable file
  // raises engine::IOException, a cancelled token OperationCanceledException.
  engine::Task<void> SetThumbnail(std::string filePath, engine::CancellationToken ct);
  void SetThumbnail(std::shared_ptr<engine::Texture2D> texture);
  // The shown texture; null when none.
  std::shared_ptr<engine::Texture2D> GetThumbnail() const;

  engine::RectTransform* ThumbnailRectTransform() const;
  const std::string& ThumbnailFilepath() const { return thumbnailFilepath_; }
  engine::RawImage* RawImage() const { return thumbnail_.Get(); }

  /* TEMPLATE PARTS */
  void SetRawImage(engine::RawImage* image) { thumbnail_ = image; }
  Fit fit = Fit::ShortSide;

 protected:
  void OnDestroy() override;

 private:
  void FitFrame();

  engine::Ref<engine::RawImage> thumbnail_;
  std::string thumbnailFilepath_;
  std::shared_ptr<engine::Texture2D> shown_;
};

}  // namespace hv
