/*
 * Shows a texture, given directly or decoded from a file, and rescales the image frame to its
 * proportions. The file overload reads and decodes, then goes through the texture overload, which
 * stores the texture and fits the frame. The stored reference is what OnDestroy uses to destroy
 * the texture.
 */
#include "Core/Services/Widgets/ThumbnailView.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace hv {

engine::Task<void> ThumbnailView::SetThumbnail(std::string filePath, engine::CancellationToken ct) {
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw engine::IOException("The thumbnail file cannot be opened.");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw engine::IOException("The thumbnail file cannot be read.");
  }
  // Checked after the read and before anything changes, so a cancelled load leaves the previous
  // picture and path in place.
  if (ct.IsCancellationRequested()) throw engine::OperationCanceledException("The operation was canceled.");
  SetThumbnail(engine::Texture2D::Decode(bytes, false, false));
  // Recorded last: if a step above throws, the path of the previous file stays.
  thumbnailFilepath_ = std::move(filePath);
  co_return;
}

void ThumbnailView::SetThumbnail(std::shared_ptr<engine::Texture2D> texture) {
  // Stored before the raw image is checked, so the texture is destroyed with the view even if
  // there was no image to show it in.
  shown_ = texture;
  if (!thumbnail_) return;
  thumbnail_->SetTexture(std::move(texture));
  FitFrame();
}

std::shared_ptr<engine::Texture2D> ThumbnailView::GetThumbnail() const {
  return thumbnail_ ? thumbnail_->texture() : nullptr;
}

engine::RectTransform* ThumbnailView::ThumbnailRectTransform() const {
  return thumbnail_ ? engine::RectTransform::Of(thumbnail_->owner()) : nullptr;
}

void ThumbnailView::FitFrame() {
  const auto texture = GetThumbnail();
  engine::RectTransform* frame = ThumbnailRectTransform();
  // Also keeps the divisions below away from a zero width or height.
  if (!texture || !frame || texture->width() <= 0 || texture->height() <= 0) return;
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  float fx = 1.f;
  float fy = 1.f;
  // A 200x100 texture in a 300x300 frame gives 300x150 with ShortSide (fy = 0.5) and 600x300 with
  // LongSide (fx = 2). A square texture leaves the frame as it is.
  if (w >= h) {
    (fit == Fit::LongSide ? fx : fy) = fit == Fit::LongSide ? w / h : h / w;
  } else {
    (fit == Fit::LongSide ? fy : fx) = fit == Fit::LongSide ? h / w : w / h;
  }
  // Read once, so both axes scale from the size before either was changed.
  const engine::Vector2 size = frame->size();
  frame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x * fx);
  frame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * fy);
}

void ThumbnailView::OnDestroy() {
  // Held here too: the raw image may go first.
  if (shown_) shown_->Destroy();
}

}  // namespace hv
