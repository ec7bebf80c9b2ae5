/*
 * Grows or shrinks a message box with its text, up to a maximum height, and lets it scroll
 * elastically once that height is reached. OnCreate records the starting size and listens to the
 * label's dimensions; OnStart makes the first measurement, and both paths end in the same resize
 * handler, which then tells its subscribers.
 */
#include "View/UI/ScrollableMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// The tolerance is relative, with a tiny floor that lets zero equal zero under the strict
// comparison.
bool Approximately(float a, float b) {
  const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                   8.f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

}  // namespace

float ScrollableMessage::InitialHeight() const {
  // A height of zero means none is recorded yet, so the transform's current size delta stands in.
  if (!Approximately(initialHeight_, 0.f)) return initialHeight_;
  auto* rt = engine::RectTransform::Of(&object());
  return rt ? rt->sizeDelta().y : 0.f;
}

void ScrollableMessage::SetUseScrollbar(bool value) {
  if (useScrollbar_ == value) return;
  useScrollbar_ = value;
  UpdateScollbarState();
}

void ScrollableMessage::OnCreate() {
  engine::Behaviour::OnCreate();
  // Must come before the state update, which may detach the bar from the scroll view; the cached
  // reference is what lets it be attached again later.
  if (scrollRect_) cachedScrollbar_ = scrollRect_->verticalScrollbar();
  UpdateScollbarState();
  if (auto* rt = engine::RectTransform::Of(&object())) {
    initialSizeDelta_ = rt->sizeDelta();
    initialHeight_ = rt->rect().height;
  }
  auto* labelRect = message_ ? engine::RectTransform::Of(&message_->object()) : nullptr;
  if (!labelRect) return;
  labelRect->dimensionsChanged
      .AddListener([self = engine::Ref<ScrollableMessage>(this)] {
        if (self) self->OnTextRectTransformDimensionChanged(self->PreferredDelta());
      })
      .AddTo(this);
}

void ScrollableMessage::OnStart() {
  engine::Behaviour::OnStart();
  OnTextRectTransformDimensionChanged(PreferredDelta());
}

float ScrollableMessage::PreferredDelta() const {
  return message_ ? message_->preferredHeight() - InitialHeight() : 0.f;
}

void ScrollableMessage::OnTextRectTransformDimensionChanged(float dh) {
  if (Approximately(dh, 0.f)) return;
  // The change is measured from the initial height, not the current one, so repeated calls do not
  // add up. With an initial height of 200 and a maximum of 300, a change of 50 gives 250 and
  // clamped movement; 150 gives 300 and elastic movement.
  const float height = std::min(InitialHeight() + dh, MaxHeight());
  if (auto* rt = engine::RectTransform::Of(&object())) rt->SetSizeDelta({initialSizeDelta_.x, height});
  if (scrollRect_) {
    // Only text that overflows the area needs to scroll.
    scrollRect_->SetMovementType(Approximately(height, MaxHeight()) ? engine::ScrollView::MovementType::Elastic
                                                                    : engine::ScrollView::MovementType::Clamped);
  }
  if (message_) {
    // Centres the text only when it is a single line shorter than the initial box.
    const bool oneLine = dh < 0.f && message_->lineCount() == 1;
    message_->SetAlignment(oneLine ? engine::Alignment::MiddleCenter : engine::Alignment::UpperLeft);
  }
  // Subscribers get the uncapped difference, 150 in the example above, though the box grew by 100.
  onHeightChanged_.OnNext(dh);
}

void ScrollableMessage::UpdateScollbarState() {
  if (!cachedScrollbar_ || !scrollRect_) return;
  if (!useScrollbar_) {
    if (auto* bar = scrollRect_->verticalScrollbar(); bar && bar->object().IsActiveSelf()) {
      bar->object().SetActive(false);
    }
    scrollRect_->SetVerticalScrollbar(nullptr);
    return;
  }
  if (scrollRect_->verticalScrollbar() != cachedScrollbar_.Get()) scrollRect_->SetVerticalScrollbar(cachedScrollbar_.Get());
  if (!cachedScrollbar_->object().IsActiveSelf()) cachedScrollbar_->object().SetActive(true);
}

}  // namespace hv
