/*
 * Binds sprites to an image, at once or when an atlas arrives, and derives its native size from
 * the sprite's pixels and the canvas density.
 */
#include "engine/UI/Image.h"

#include "engine/UI/Canvas.h"

#include <algorithm>

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  // Makes an atlas answer still pending stale, so it cannot replace this sprite.
  ++bindRequest_;
  sprite_ = std::move(sprite);
}

void Image::SetSprite(const std::string& atlasTag, const std::string& spriteName) {
  const uint64_t request = ++bindRequest_;
  sprite_ = nullptr;
  auto& registry = SpriteAtlasRegistry::Current();
  Ref<Image> self(this);
  registry.Request(atlasTag, [self, request, spriteName](std::shared_ptr<SpriteAtlas> atlas) {
    Image* image = self.Get();
    // The image may be gone, or a newer SetSprite may have bumped the counter.
    if (!image || image->bindRequest_ != request || !atlas) return;
    image->sprite_ = SpriteAtlasRegistry::Current().GetSprite(*atlas, spriteName);
  });
}

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

float Image::NativeScale() const {
  const Canvas* c = canvas();
  const float ref = c ? c->referencePixelsPerUnit() : 100.f;
  const float ppu = sprite_ && sprite_->pixelsPerUnit() > 0.f ? sprite_->pixelsPerUnit() : 100.f;
  // A 64-pixel sprite at 50 pixels per unit under a reference of 100 scales by 2, giving 128.
  return ref / ppu;
}

float Image::PreferredSize(int axis) const {
  if (!sprite_) return 0.f;
  return sprite_->rect().size()[axis] * NativeScale();
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  auto& rt = rectTransform();
  // With both anchors at one point, the size delta is the full size.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(sprite_->rect().size() * NativeScale());
}

}  // namespace engine
