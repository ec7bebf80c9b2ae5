/*
 * Sizes a root canvas to the screen, finds which canvas sorts or roots a nested one, and combines
 * group effects up the hierarchy. Changes of render mode, scale factor or scaler settings all end
 * in Canvas::Fit, which asks an enabled CanvasScaler on the same object for the factor and then
 * writes the RectTransform. Group effects are not cached: each query walks the parents again.
 */
#include "engine/UI/Canvas.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>
#include <cmath>

namespace engine {

/* CANVAS */

RectTransform& Canvas::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Fit();
}

// Climbs until a canvas overrides sorting or has none above it. The search starts at the parent,
// so a canvas doesn't find itself.
const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting_) {
    SceneObject* p = c->object().parent();
    const Canvas* above = p ? p->GetComponentInParent<Canvas>() : nullptr;
    if (!above) break;
    c = above;
  }
  return c;
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = object().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

// Keeps the last match while climbing, so the topmost enabled canvas wins; with none above, the
// result is this canvas.
Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (auto* above = p->GetComponent<Canvas>(); above && above->IsActiveAndEnabled()) c = above;
  }
  return c;
}

void Canvas::SetScaleFactor(float s) {
  scaleFactor_ = s;
  Fit();
}

void Canvas::Fit() {
  if (!owner() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  auto* rt = RectTransform::Of(owner());
  if (!rt) return;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
    // Replaces any factor given to SetScaleFactor while an enabled scaler is present.
    scaleFactor_ = scaler->ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                                    Screen::dpi());
    referencePixelsPerUnit_ = scaler->referencePixelsPerUnit();
  }
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // A zero or negative factor counts as 1, which keeps the division below valid. At factor 2, a
  // 1080x1920 screen gives a 540x960 rectangle, and the local scale of 2 brings it back to full
  // size.
  const float s = scaleFactor_ > 0.f ? scaleFactor_ : 1.f;
  rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(screen / s);
  rt->SetLocalRotation(Quaternion::Identity());
  rt->SetLocalScale({s, s, s});
  rt->SetAnchoredPosition(screen * 0.5f);
}

void Canvas::OnEnable() {
  UIEvents::Current().RegisterCanvas(this);
  Fit();
}
void Canvas::OnDisable() {
  if (auto* events = UIEvents::Find()) events->UnregisterCanvas(this);
}

/* SCALER */

void CanvasScaler::Changed() {
  if (!owner() || !IsActiveAndEnabled()) return;
  if (auto* canvas = GetComponent<Canvas>()) canvas->Fit();
}
void CanvasScaler::OnEnable() { Changed(); }
void CanvasScaler::SetScaleMode(ScaleMode m) {
  scaleMode_ = m;
  Changed();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
  referenceResolution_ = r;
  Changed();
}
void CanvasScaler::SetMatchMode(MatchMode m) {
  matchMode_ = m;
  Changed();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
  match_ = m;
  Changed();
}
void CanvasScaler::SetScaleWithScreenSize(Vector2 referenceResolution, float matchWidthOrHeight) {
  scaleMode_ = ScaleMode::ScaleWithScreenSize;
  matchMode_ = MatchMode::MatchWidthOrHeight;
  referenceResolution_ = referenceResolution;
  match_ = matchWidthOrHeight;
  Changed();
}
void CanvasScaler::SetConstantScaleFactor(float s) {
  constantScale_ = s;
  Changed();
}
void CanvasScaler::SetReferencePixelsPerUnit(float v) {
  referencePixelsPerUnit_ = v;
  Changed();
}
void CanvasScaler::SetDefaultDpi(float d) {
  defaultDpi_ = d;
  Changed();
}

float CanvasScaler::ScaleFor(Vector2 screen, float dpi) const {
  switch (scaleMode_) {
    case ScaleMode::ConstantPixelSize: return constantScale_;
    // 192 dpi against a default of 96 gives 2; a dpi of zero or less gives 1.
    case ScaleMode::ConstantPhysicalSize: return dpi > 0.f && defaultDpi_ > 0.f ? dpi / defaultDpi_ : 1.f;
    case ScaleMode::ScaleWithScreenSize: break;
  }
  if (referenceResolution_.x <= 0.f || referenceResolution_.y <= 0.f) return 1.f;
  const float rw = screen.x / referenceResolution_.x;
  const float rh = screen.y / referenceResolution_.y;
  switch (matchMode_) {
    // The smaller ratio keeps the whole reference area on screen; Shrink takes the larger, so one
    // axis may show less of it.
    case MatchMode::Expand: return std::min(rw, rh);
    case MatchMode::Shrink: return std::max(rw, rh);
    case MatchMode::MatchWidthOrHeight: break;
  }
  // Blend on a log scale so that a half-way match treats doubling and halving alike.
  const float m = std::clamp(match_, 0.f, 1.f);
  // With rw 2, rh 0.5 and m 0.5 the logs 1 and -1 cancel, giving 1, where a plain average would
  // give 1.25.
  return std::pow(2.f, std::log2(rw) * (1.f - m) + std::log2(rh) * m);
}

/* GROUP */

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject* object) {
  Effect e;
  for (const SceneObject* o = object; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      e.alpha *= g->alpha_;
      e.interactable = e.interactable && g->interactable_;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
      // Only ends the climb after this object, so its other groups still count. Two nested groups
      // at alpha 0.5 give 0.25, or 0.5 if the inner one ignores its parents.
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace engine
