#pragma once
// UnderlineText: a label drawn as a link (blue, centred, sized to its text) that
// keeps a separate graphic under it as its underline: as wide as the text, under
// its bottom edge, in the label's colour. The underline shares the label's parent.
// Main thread only.

#include "engine/Math/Color.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace hv {

class UnderlineText : public engine::Label {
 public:
  static constexpr float DefaultUnderlineSpace = 0.f;

  UnderlineText() = default;
  UnderlineText(const UnderlineText& other) = default;
  HV_CLONEABLE(UnderlineText)

  engine::Graphic* UnderlineGraphic() const { return underlineGraphic.Get(); }
  float UnderlineSpace() const { return underlineSpace; }
  // The underline's height; 0 without an underline graphic.
  float UnderlineSize() const;
  // Changes the height, keeping the width; nothing without an underline graphic.
  void SetUnderlineSize(float size);

  // The label's geometry needs rebuilding (its text or colour changed): while the
  // label is active the underline follows its size and colour.
  void SetVerticesDirty();
  void UpdateUnderline();
  void SetColor(engine::Color c) override;
  // Fades the label's colour, and the underline's alongside.
  void CrossFadeColor(engine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);

  engine::Ref<engine::Graphic> underlineGraphic;
  float underlineSpace = DefaultUnderlineSpace;

 protected:
  // Forces the link style and makes the size fitter fit the preferred size.
  void OnCreate() override;

 private:
  void UpdateUnderlineSize();
  void UpdateUnderlineColor();
  // The canvas draws without pixel-perfect snapping, so points stay as they are.
  engine::Vector2 PixelAdjustPoint(engine::Vector2 point) const { return point; }
};

}  // namespace hv
