/*
 * Routes changes of text and colour through SetVerticesDirty, which places and recolours the
 * underline graphic from the label's current values. OnCreate sets the link style and subscribes
 * to textChanged; SetColor is the other way in. An inactive label skips the work, and without an
 * underlineGraphic the underline steps do nothing.
 */
#include "View/UI/UnderlineText.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

std::shared_ptr<engine::Tween> FadeColor(engine::Graphic& graphic, engine::Color target, float duration,
                                         bool ignoreTimeScale, bool useAlpha) {
  auto tween = engine::TweenProperty(
      graphic, [](engine::Graphic& g) { return g.color(); },
      [useAlpha](engine::Graphic& g, engine::Color c) {
        // Without useAlpha the graphic's present alpha wins at each step: a target alpha of 0
        // leaves a graphic at 0.5 still at 0.5.
        if (!useAlpha) c.a = g.color().a;
        g.SetColor(c);
      },
      target, duration);
  tween->SetUpdate(engine::TweenUpdate::Update, ignoreTimeScale);
  return tween;
}

}  // namespace

void UnderlineText::OnCreate() {
  Label::OnCreate();
  SetHorizontalOverflow(HorizontalOverflow::Overflow);
  SetVerticalOverflow(VerticalOverflow::Overflow);
  SetAlignment(engine::Alignment::MiddleCenter);
  SetRichText(false);
  SetColor(engine::Color(0.f, 0.f, 1.f, 1.f));
  SetFontSize(32.f);
  auto* fitter = GetComponent<engine::ContentSizeFitter>();
  if (!fitter) fitter = object().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  // The listener holds a Ref and tests it, so a call that comes after the label is gone does
  // nothing.
  engine::Ref<UnderlineText> self(this);
  textChanged.AddListener([self](const std::string&) {
    if (self) self->SetVerticesDirty();
  });
}

float UnderlineText::UnderlineSize() const {
  auto* graphic = underlineGraphic.Get();
  return graphic ? graphic->rectTransform().sizeDelta().y : 0.f;
}

void UnderlineText::SetUnderlineSize(float size) {
  auto* graphic = underlineGraphic.Get();
  if (!graphic) return;
  auto& rt = graphic->rectTransform();
  rt.SetSizeDelta({rt.sizeDelta().x, size});
}

void UnderlineText::SetVerticesDirty() {
  if (IsActiveAndEnabled()) UpdateUnderline();
}

void UnderlineText::UpdateUnderline() {
  UpdateUnderlineSize();
  UpdateUnderlineColor();
}

void UnderlineText::SetColor(engine::Color c) {
  Label::SetColor(c);
  SetVerticesDirty();
}

void UnderlineText::UpdateUnderlineSize() {
  auto* graphic = underlineGraphic.Get();
  if (!graphic) return;
  auto& own = rectTransform();
  const engine::Vector3 local = own.localPosition();
  // The preferred size is used instead of the rectangle's, which the size fitter may not have
  // updated yet after a text change.
  const float h = preferredHeight();
  const float w = preferredWidth();
  // The pivot sits pivot.y * h above the bottom edge: local y 30, pivot 0.5 and h 40 give 10, and
  // an underlineSpace of 4 then puts the underline at 6.
  const engine::Vector2 bottom = PixelAdjustPoint({local.x, local.y - own.pivot().y * h});
  auto& underline = graphic->rectTransform();
  underline.SetSizeDelta({w, underline.sizeDelta().y});
  const engine::Vector2 placed = PixelAdjustPoint({bottom.x, bottom.y - underlineSpace});
  // A local position is relative to the parent, so label and underline must share one for these
  // coordinates to match.
  underline.SetLocalPosition({placed.x, placed.y, 0.f});
}

void UnderlineText::UpdateUnderlineColor() {
  if (auto* graphic = underlineGraphic.Get()) graphic->SetColor(color());
}

void UnderlineText::CrossFadeColor(engine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha) {
  // The label's own fade goes through SetColor, which recolours the underline too;
  // the underline's fade keeps them together while the label is inactive.
  FadeColor(*this, targetColor, duration, ignoreTimeScale, useAlpha);
  if (auto* graphic = underlineGraphic.Get()) FadeColor(*graphic, targetColor, duration, ignoreTimeScale, useAlpha);
}

}  // namespace hv
