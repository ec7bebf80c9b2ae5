/*
 * Runs the bubble as a detached coroutine whose token belongs to the newest Show(). The steps run
 * in sequence and check the token between them, so an older course stops before it touches the
 * fader again.
 */
#include "Core/UI/Chat/SpeechBubbleView.h"

#include "engine/Async/Waits.h"

namespace hv {

void SpeechBubbleView::Show() {
  // Cancel must come before emplace(), which destroys the old source and with it the means to stop
  // the course holding its token.
  if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
  cancellationTokenSource_.emplace();
  ShowAsync(cancellationTokenSource_->Token()).Forget();
}

engine::Task<void> SpeechBubbleView::ShowAsync(engine::CancellationToken ct) {
  auto* fader = easyFadeUIView_.Get();
  if (!fader) co_return;
  ct.ThrowIfCancellationRequested();
  auto vanish = fader->PlayFadeAsync(false, 0.f);
  co_await vanish;
  ct.ThrowIfCancellationRequested();
  auto appear = fader->PlayFadeInAsync(FadeInSeconds);
  co_await appear;
  ct.ThrowIfCancellationRequested();
  auto stay = engine::DelaySeconds(showTime, ct);
  co_await stay;
  ct.ThrowIfCancellationRequested();
  auto hide = HideAsync();
  co_await hide;
}

engine::Task<void> SpeechBubbleView::HideAsync() {
  if (auto* fader = easyFadeUIView_.Get()) {
    auto fade = fader->PlayFadeOutAsync(FadeOutSeconds);
    co_await fade;
  }
}

void SpeechBubbleView::OnDestroy() {
  if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
  cancellationTokenSource_.reset();
}

}  // namespace hv
