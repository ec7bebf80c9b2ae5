#include "Base/DebugMenu/UIDebugPopup.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/RectTransformExtensions.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Broker.h"
#include "engine/UI/Screen.h"

namespace hv {

using S = RectTransformStyleExtensions;

void UIDebugPopup::OnCreate() {
  UIDebugElement::OnCreate();
  auto* image = object().AddComponent<engine::Image>();
  S::Stretch(*rt);
  image->SetColor(engine::Color::Transparent());
  image->SetRaycastTarget(false);
}

void UIDebugPopup::Show(std::function<void()> onCompleted) { DoAnimation(false, std::move(onCompleted)); }

void UIDebugPopup::Close(std::function<void()> onCompleted) {
  engine::Ref<UIDebugPopup> self(this);
  DoAnimation(true, [self, onCompleted = std::move(onCompleted)] {
    if (onCompleted) onCompleted();
    if (auto* p = self.Get()) p->OnClosed.OnNext(p);
  });
}

void UIDebugPopup::DoAnimation(bool backwards, std::function<void()> onCompleted) {
  if (isAnimating_) return;
  isAnimating_ = true;
  PrepareMovement(backwards);
  onCompleted_ = std::move(onCompleted);
  startFrame_ = engine::Time::frameCount();
}

void UIDebugPopup::PrepareMovement(bool backwards) {
  const engine::Canvas* canvas = Canvas();
  engine::Vector2 centre;
  engine::Vector2 bottom;
  if (canvas) {
    centre = RectTransformExtensions::GetLocalPointScreenMiddleCenter(*rt, *canvas);
    bottom = RectTransformExtensions::GetLocalPointScreen(
        *rt, *canvas, {static_cast<float>(engine::Screen::width() / 2), 0.f});
  }
  const engine::Vector2 off{bottom.x, bottom.y - rt->rect().height * rt->pivot().y};
  const engine::Vector2 from = backwards ? centre : off;
  to_ = backwards ? off : centre;
  velocity_ = (to_ - from) / AnimationDuration;
  rt->SetAnchoredPosition(from);
}

bool UIDebugPopup::ReachedTarget() const {
  const float y = rt->anchoredPosition().y;
  return velocity_.y < 0 ? !(y > to_.y) : !(y < to_.y);
}

void UIDebugPopup::MoveDelta(float frameSeconds) {
  auto p = rt->anchoredPosition() + velocity_ * frameSeconds;
  if ((velocity_.y < 0 && p.y < to_.y) || (velocity_.y >= 0 && p.y > to_.y)) p = to_;
  rt->SetAnchoredPosition(p);
}

void UIDebugPopup::OnUpdate() {
  if (!isAnimating_ || engine::Time::frameCount() <= startFrame_) return;
  if (!ReachedTarget()) {
    MoveDelta(static_cast<float>(engine::Time::unscaledDeltaTime()));
    return;
  }
  isAnimating_ = false;
  rt->SetAnchoredPosition(to_);
  auto done = std::move(onCompleted_);
  onCompleted_ = nullptr;
  if (done) done();
}

void UIDebugPopupTouchArea::OnCreate() {
  UIDebugElement::OnCreate();
  auto* image = object().AddComponent<engine::Image>();
  S::Stretch(*rt);
  image->SetColor({0, 0, 0, 0.25f});
  engine::Ref<UIDebugPopupTouchArea> self(this);
  engine::Broker::Receive<PopupCloseMessage>()
      .Subscribe([self](const PopupCloseMessage&) {
        if (auto* area = self.Get()) area->ClosePopup();
      })
      .AddTo(this);
}

void UIDebugPopupTouchArea::SetPopup(UIDebugPopup* target) {
  if (popup.Get() || !target) return;
  popup = target;
  engine::Ref<UIDebugPopupTouchArea> self(this);
  target->OnClosedAsObservable()
      .Subscribe([self](UIDebugPopup* const& closed) {
        engine::Ref<UIDebugPopup> closedRef(closed);
        if (auto* p = closedRef.Get()) engine::Destroy(&p->object());
        if (auto* area = self.Get()) engine::Destroy(&area->object());
      })
      .AddTo(this);
}

void UIDebugPopupTouchArea::ClosePopup() {
  if (auto* p = popup.Get()) p->Close(nullptr);
}

void UIDebugPopupTouchArea::OnBackgroundPointerClicked(engine::PointerEventData&) { ClosePopup(); }

}  // namespace hv
