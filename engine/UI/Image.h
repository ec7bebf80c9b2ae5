#pragma once
// Image and RawImage: a sprite (or a whole texture) drawn in a rectangle, and the
// usual pointer-hit surface of panels, buttons and backdrops.
//
//   auto* image = obj->AddComponent<engine::Image>();
//   image->SetSprite(atlas->GetSprite("frame"));
//   image->SetType(engine::Image::Type::Sliced);
//   image->SetSprite("Icons", "coin");            // by atlas tag: bound when the atlas arrives
//   image->SetNativeSize();
//   image->SetOverrideSprite(flag);               // shown in place of sprite() until cleared
//
// Headless until a renderer draws it: it holds what the renderer will need. A
// missing sprite name is reported once and the image shows no sprite (it still
// takes hits). Main thread only.

#include "engine/Math/Rect.h"
#include "engine/Render/RenderTexture.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>

namespace engine {

class Texture2D;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Image() = default;
  Image(const Image& other) = default;
  HV_CLONEABLE(Image)

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // The sprite named in the atlas with this tag, bound now if the atlas is known,
  // else when the registry's late-binding request is answered.
  void SetSprite(const std::string& atlasTag, const std::string& spriteName);
  // Shown in place of sprite() while set (a button's sprite swap sets it per state);
  // none shows sprite() again.
  const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { overrideSprite_ = std::move(sprite); }
  // What is drawn: the override sprite when set, else the sprite.
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // 0..1, clamped.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Sizes the rectangle to the sprite's pixels at the canvas's reference density.
  void SetNativeSize();

  float PreferredSize(int axis) const override;

 private:
  float NativeScale() const;
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> overrideSprite_;
  uint64_t bindRequest_ = 0;  // bumps so that a late answer for an older request is ignored
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.f;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other) = default;
  HV_CLONEABLE(RawImage)

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }
  // A camera's target, shown as the camera drew it this frame (cameras draw before the
  // interface), in place of texture() while set: no read-back to the CPU.
  const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
  void SetRenderTexture(std::shared_ptr<RenderTexture> t) { renderTexture_ = std::move(t); }
  // The part of the texture shown, in 0..1 texture coordinates.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) { uvRect_ = r; }

 private:
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<RenderTexture> renderTexture_;
  Rect uvRect_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine
