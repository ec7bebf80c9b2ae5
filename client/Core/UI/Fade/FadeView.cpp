/*
 * Runs fades one at a time: PlayFade starts a request or queues it, Begin tweens the image's alpha
 * from its present value, and OnFadeCompleted takes the next from the queue. isFading_ stays true
 * until the queue is empty, so listeners hear false once, after the last fade.
 */
#include "Core/UI/Fade/FadeView.h"

#include "engine/Tween/ValueTween.h"

namespace hv {

void FadeView::PlayFade(FadeRequest request) {
  if (isFading_) {
    pending_.push_back(request);
    return;
  }
  Begin(request);
}

void FadeView::Begin(FadeRequest request) {
  isFading_ = true;
  onFadingChanged.Invoke(true);
  engine::Image* image = fadeImage_.Get();
  // Without an image the request completes at once, so the queue still moves on and the flag still
  // falls.
  if (!image) {
    OnFadeCompleted(request.isFadeOut);
    return;
  }
  const float target = request.isFadeOut ? 1.f : 0.f;
  engine::Ref<engine::Image> ref(image);
  tween_ = engine::TweenTo<float>(
      [ref] { return ref ? ref->color().a : 0.f; },
      [ref](float alpha) {
        if (!ref) return;
        engine::Color c = ref->color();
        c.a = alpha;
        ref->SetColor(c);
      },
      target, request.time);
  tween_->SetTarget(image).SetLink(&object());
  const bool fadedOut = request.isFadeOut;
  tween_->OnComplete([this, fadedOut] { OnFadeCompleted(fadedOut); });
}

void FadeView::OnFadeCompleted(bool fadedOut) {
  if (engine::Image* image = fadeImage_.Get()) image->SetRaycastTarget(fadedOut);
  if (!pending_.empty()) {
    FadeRequest next = pending_.front();
    pending_.pop_front();
    Begin(next);
    return;
  }
  isFading_ = false;
  onFadingChanged.Invoke(false);
}

void FadeView::OnDestroy() {
  // A view that goes mid-fade must not leave every caller waiting on the flag.
  pending_.clear();
  // The completion callback captures this, so the tween must not outlive the view.
  if (tween_) tween_->Kill();
  if (isFading_) {
    isFading_ = false;
    onFadingChanged.Invoke(false);
  }
}

}  // namespace hv
