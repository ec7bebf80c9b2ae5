#include "Core/Records/Extensions/FixAspectExtensions.h"

#include "engine/Render/Texture2D.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>

namespace hv {

void FixAspectExtensions::FixAspect(engine::RawImage& image) {
  const engine::Vector2 size = image.rectTransform().rect().size();
  FixAspect(image, {size.x, size.y, 0.f});
}

void FixAspectExtensions::FixAspect(engine::RawImage& image, engine::Vector3 originalSize) {
  const auto& texture = image.texture();
  if (!texture) return;
  auto& rt = image.rectTransform();
  const float tw = static_cast<float>(texture->width());
  const float th = static_cast<float>(texture->height());
  engine::Vector2 parentSize;
  if (auto* parent = rt.parentRect()) parentSize = parent->rect().size();
  const float scale = std::min(originalSize.y / th, originalSize.x / tw);
  // The size delta is what the rectangle adds to its anchors' span, so take that span off.
  const engine::Vector2 anchorSpan = rt.anchorMax() - rt.anchorMin();
  rt.SetSizeDelta({scale * tw - anchorSpan.x * parentSize.x, scale * th - anchorSpan.y * parentSize.y});
}

void FixAspectExtensions::FixAspectForStretch(engine::RawImage& image) {
  auto& rt = image.rectTransform();
  rt.SetOffsetMin({0.f, 0.f});
  rt.SetOffsetMax({0.f, 0.f});
  FixAspect(image);
}

}  // namespace hv
