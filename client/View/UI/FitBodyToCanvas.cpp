/*
 * Each late update compares the parent's size with the body's, picks an arrangement, then a scale.
 * SetPortrait only records both arrangements; the next update applies the right one through Turn,
 * which also publishes it. Parts are held by reference and skipped once destroyed.
 */
#include "View/UI/FitBodyToCanvas.h"

#include <algorithm>

namespace hv {

void FitBodyToCanvas::SetPortrait(engine::Vector2 bodySize, const std::vector<Place>& places) {
  auto* body = engine::RectTransform::Of(&object());
  if (body == nullptr) return;
  landscapeBody_ = body->sizeDelta();
  portraitBody_ = bodySize;
  hasPortrait_ = true;
  arranged_.clear();
  for (const Place& place : places) {
    auto* rect = place.part ? engine::RectTransform::Of(place.part) : nullptr;
    if (rect == nullptr) continue;
    arranged_.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchoredPosition(), rect->sizeDelta(),
                         place.position, place.size});
  }
}

void FitBodyToCanvas::Turn(bool portrait) {
  portrait_ = portrait;
  if (hasPortrait_) {
    engine::RectTransform::Of(&object())->SetSizeDelta(portrait ? portraitBody_ : landscapeBody_);
    for (const Arranged& a : arranged_) {
      auto* rect = a.part.Get();
      if (rect == nullptr) continue;
      rect->SetAnchoredPosition(portrait ? a.portraitPosition : a.landscapePosition);
      rect->SetSizeDelta(portrait ? a.portraitSize : a.landscapeSize);
    }
  }
  turned_.OnNext(portrait);
}

void FitBodyToCanvas::OnLateUpdate() {
  auto* body = engine::RectTransform::Of(&object());
  auto* root = body ? body->parentRect() : nullptr;
  if (root == nullptr) return;
  const engine::Vector2 have = root->rect().size();
  if (have.x <= 0 || have.y <= 0) return;
  const bool portrait = hasPortrait_ && have.y > have.x;
  // The first fit turns even to landscape, so subscribers hear the initial state. It comes before
  // the size is read below, since a turn changes that size. A square canvas counts as landscape.
  if (!fitted_ || portrait != portrait_) {
    fitted_ = true;
    Turn(portrait);
  }
  const engine::Vector2 want = body->sizeDelta() + engine::Vector2{40, 40};
  if (want.x <= 0 || want.y <= 0) return;
  // For a 660 x 960 body on a 640 x 1136 canvas, want is 700 x 1000 and the scale is min(1, 0.914,
  // 1.136) = 0.914.
  const float scale = std::min({1.f, have.x / want.x, have.y / want.y});
  transform().SetLocalScale({scale, scale, 1.f});
}

}  // namespace hv
