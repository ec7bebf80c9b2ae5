/*
 * Runs a capture card from its first appearance to its destruction. Both ShowAsync overloads
 * signal the shared stack, build a card, subscribe it to that stack, fill its thumbnail and hand
 * it to SlideInAsync; each later signal then sends the card one step up and one place back, and
 * CloseAsync slides it out and destroys it. These movements all write the anchored position of the
 * same body, so showTweener_ marks a running slide-in and stack steps wait for it to clear. Tweens
 * are linked to the card's object, and waits end with its destroy token.
 */
#include "Core/UI/ScreenShot/ScreenShotResultView.h"

#include "engine/Async/Waits.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

// Takes no start value, so a caller that wants another starting point must move the rect first, as
// DoShowAnimation does.
std::shared_ptr<engine::Tween> TweenAnchored(engine::RectTransform& rect, engine::Vector2 end, float seconds,
                                             engine::Ease ease) {
  auto tween = engine::TweenProperty(
      rect, [](engine::RectTransform& r) { return r.anchoredPosition(); },
      [](engine::RectTransform& r, engine::Vector2 p) { r.SetAnchoredPosition(p); }, end, seconds);
  tween->SetEase(ease);
  return tween;
}

// Distance that puts the body exactly one width left of its anchor. With width 300 and x 20 it is
// 320, and 20 - 320 = -300; a card stacked to x 45 gets 345 and also ends at -300.
float SlideDistance(const engine::RectTransform& body) { return body.rect().width + body.anchoredPosition().x; }

}  // namespace

// body and thumbnailView are required, because the show and close paths use them unchecked. The
// canvas, spinner and message parts may be null, and their features are then skipped.
void ScreenShotResultView::SetParts(const Parts& parts) {
  canvas_ = parts.canvas;
  body_ = parts.body;
  thumbnailView_ = parts.thumbnailView;
  loadingImage_ = parts.loadingImage;
  button_ = parts.button;
  messageCanvasGroup_ = parts.messageCanvasGroup;
  messageText_ = parts.messageText;
}

// Message alpha starts at 0, so that the first ShowMessage fades in from nothing.
void ScreenShotResultView::OnStart() {
  StopLoading();
  if (messageCanvasGroup_) messageCanvasGroup_->SetAlpha(0);
}

void ScreenShotResultView::JoinStack(Stack stack) {
  // Joined after the stack signalled this card: a card never steps for itself.
  stack_ = std::move(stack);
  // Without a stack the card stands alone and never steps back.
  if (!stack_) return;
  stack_->AsObservable()
      .Subscribe([this](int) {
        if (canvas_) canvas_->SetSortingOrder(canvas_->sortingOrder() - 1);
        DoStackAnimation(DestroyToken()).Forget();
      })
      .AddTo(this);
}

engine::Task<ScreenShotResultView*> ScreenShotResultView::ShowAsync(Factory factory, Stack stack,
                                                                    std::string thumbnailPath,
                                                                    engine::CancellationToken ct) {
  // Signalled before the factory runs, so only the older cards hear it. By the third show the
  // first card's sorting order has dropped by 2 and the second's by 1.
  if (stack) stack->OnNext(0);
  ScreenShotResultView* card = factory();
  card->JoinStack(stack);
  try {
    // The slide starts only after the picture is loaded. The card has already joined the stack, so
    // a newer card can step it during this wait.
    auto loading = card->thumbnailView_->SetThumbnail(thumbnailPath, ct);
    co_await loading;
  } catch (...) {
    // The card never slid in: it is not left on the screen.
    engine::Destroy(&card->object());
    throw;
  }
  auto sliding = SlideInAsync(card, ct);
  co_return co_await sliding;
}

// The texture is set without waiting, so there is no load whose failure would need the card
// removed before the slide.
engine::Task<ScreenShotResultView*> ScreenShotResultView::ShowAsync(Factory factory, Stack stack,
                                                                    std::shared_ptr<engine::Texture2D> thumbnail,
                                                                    engine::CancellationToken ct) {
  if (stack) stack->OnNext(0);
  ScreenShotResultView* card = factory();
  card->JoinStack(stack);
  card->thumbnailView_->SetThumbnail(std::move(thumbnail));
  auto sliding = SlideInAsync(card, ct);
  co_return co_await sliding;
}

engine::Task<ScreenShotResultView*> ScreenShotResultView::SlideInAsync(ScreenShotResultView* card,
                                                                       engine::CancellationToken ct) {
  // The card can be destroyed while it slides, so the result is read back through the Ref and not
  // from the raw pointer.
  engine::Ref<ScreenShotResultView> ref(card);
  engine::CancellationTokenSource linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, card->DestroyToken());
  auto showing = card->DoShowAnimation(linked.Token());
  co_await showing;
  co_return ref.Get();
}

engine::Task<void> ScreenShotResultView::DoShowAnimation(engine::CancellationToken ct) {
  engine::RectTransform& body = *body_;
  // The resting place is wherever the card stands now, which keeps a stack step finished during
  // the thumbnail load. It must be read before the next line moves the body off to the left.
  const engine::Vector2 end = body.anchoredPosition();
  body.SetAnchoredPosition({end.x - SlideDistance(body), end.y});
  // Set before the first wait, so a stack signal during the slide finds it and holds back.
  showTweener_ = TweenAnchored(body, end, SlideSeconds, engine::Ease::OutQuart);
  showTweener_->SetLink(&object());
  auto tween = showTweener_;
  auto waiting = tween->AwaitCompletion(ct);
  co_await waiting;
  // Clearing the field is what lets waiting stack steps go on.
  showTweener_.reset();
}

engine::Task<void> ScreenShotResultView::DoStackAnimation(engine::CancellationToken ct) {
  // Checks once per Update frame. Starting earlier would have two tweens writing one position, and
  // the step would be measured from a point in the middle of the slide.
  while (showTweener_) {
    auto frame = engine::Yield(engine::Phase::Update, ct);
    co_await frame;
  }
  engine::RectTransform& body = *body_;
  const engine::Vector2 at = body.anchoredPosition();
  // A card resting at (20, 40) goes to (45, 65).
  auto tween = TweenAnchored(body, {at.x + StackStep, at.y + StackStep}, StackSeconds, engine::Ease::OutQuart);
  tween->SetLink(&object());
  auto waiting = tween->AwaitCompletion(ct);
  co_await waiting;
}

// Leaves to the left at its current height, wherever stacking has put it. The caller must not use
// the card's pointer once this task has completed.
engine::Task<void> ScreenShotResultView::CloseAsync(engine::CancellationToken ct) {
  engine::RectTransform& body = *body_;
  const engine::Vector2 at = body.anchoredPosition();
  auto tween = TweenAnchored(body, {at.x - SlideDistance(body), at.y}, SlideSeconds, engine::Ease::InQuart);
  tween->SetLink(&object());
  // The wait ends on the caller's cancellation or on the card's own destruction, whichever comes
  // first.
  engine::CancellationTokenSource linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  auto waiting = tween->AwaitCompletion(linked.Token());
  co_await waiting;
  engine::Destroy(&object());
}

void ScreenShotResultView::StartLoading() {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(true);
}

void ScreenShotResultView::StopLoading() {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(false);
}

// Reads the spinner object's active flag instead of keeping a separate one, so it follows
// StartLoading and StopLoading; a missing image counts as not loading.
bool ScreenShotResultView::IsLoading() const {
  const LoadingImage* image = loadingImage_.Get();
  return image && image->loadingImage() && image->loadingImage()->object().IsActiveSelf();
}

float ScreenShotResultView::MessageAlpha() const { return messageCanvasGroup_ ? messageCanvasGroup_->alpha() : 0.f; }

// Fades the message in, holds it for the given seconds and fades it out: a duration of 2 takes
// about 0.3 + 2 + 0.3 = 2.6 seconds, plus the frame waited first.
engine::Task<void> ScreenShotResultView::ShowMessage(std::string message, float duration, engine::CancellationToken ct) {
  engine::CancellationTokenSource linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  const engine::CancellationToken token = linked.Token();
  if (messageText_) messageText_->SetText(message);
  auto frame = engine::Yield(engine::Phase::Update, token);
  co_await frame;
  // Fetched after the frame has passed, since the group may have gone meanwhile. Without a group
  // the text is set but nothing fades, and the hold is skipped too.
  engine::CanvasGroup* group = messageCanvasGroup_.Get();
  if (!group) co_return;
  auto in = engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha, 1.f, FadeSeconds);
  in->SetLink(&object());
  auto fadingIn = in->AwaitCompletion(token);
  co_await fadingIn;
  auto holding = engine::DelaySeconds(duration, token);
  co_await holding;
  auto out = engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha, 0.f, FadeSeconds);
  out->SetLink(&object());
  auto fadingOut = out->AwaitCompletion(token);
  co_await fadingOut;
}

}  // namespace hv
