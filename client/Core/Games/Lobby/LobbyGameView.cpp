/*
 * Pops the start caption and the win panel in and out by scaling each to one, holding it and
 * scaling it back to zero. Both animations begin from the inactive, zero-scale state that
 * HideAtScaleZero sets and leave the same state behind, so they can be played again.
 */
#include "Core/Games/Lobby/LobbyGameView.h"

#include "engine/Async/Waits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tween.h"

namespace hv {

void LobbyGameView::SetParts(engine::SceneObject* hostView, engine::SceneObject* startText,
                             engine::SceneObject* winView) {
  hostView_ = engine::Ref<engine::SceneObject>(hostView);
  startText_ = engine::Ref<engine::SceneObject>(startText);
  winView_ = engine::Ref<engine::SceneObject>(winView);
  HideAtScaleZero(startText);
  HideAtScaleZero(winView);
}

void LobbyGameView::OnCreate() {
  MatchingGameViewBase::OnCreate();
  // Parts may not be set yet at this point; HideAtScaleZero skips a null.
  HideAtScaleZero(startText_.Get());
  HideAtScaleZero(winView_.Get());
}

void LobbyGameView::HideAtScaleZero(engine::SceneObject* part) {
  if (part == nullptr) return;
  part->transform().SetLocalScale(engine::Vector3::Zero());
  part->SetActive(false);
}

void LobbyGameView::ShowHostView(bool isHost) {
  if (auto* host = hostView_.Get()) host->SetActive(isHost);
}

void LobbyGameView::PlayStartAnimation() { PlayStartAnimationAsync().Forget(); }

engine::Task<void> LobbyGameView::PlayStartAnimationAsync() {
  engine::SceneObject* caption = startText_.Get();
  if (caption == nullptr) co_return;
  caption->SetActive(true);
  auto grow = engine::TweenScale(caption->transform(), 1.f, PopSeconds);
  // OutBack swings a little past full size before it settles.
  grow->SetEase(engine::Ease::OutBack).SetLink(caption);
  auto grown = grow->AwaitCompletion(DestroyToken());
  co_await grown;
  // Realtime, so the caption's hold ignores the time scale, unlike the win panel's. With both pops
  // the caption lasts 0.5 + 1 + 0.5 = 2 seconds.
  auto hold = engine::DelaySeconds(StartCaptionHoldSeconds, engine::DelayType::Realtime, DestroyToken());
  co_await hold;
  // The object may have been destroyed during the waits, so the pointer from before them is not
  // reused.
  caption = startText_.Get();
  if (caption == nullptr) co_return;
  auto shrink = engine::TweenScale(caption->transform(), 0.f, PopSeconds);
  shrink->SetEase(engine::Ease::InBack).SetLink(caption);
  auto shrunk = shrink->AwaitCompletion(DestroyToken());
  co_await shrunk;
  if (auto* c = startText_.Get()) c->SetActive(false);
}

engine::Task<void> LobbyGameView::ShowWinView() {
  engine::SceneObject* panel = winView_.Get();
  if (panel == nullptr) co_return;
  panel->SetActive(true);
  auto grow = engine::TweenScale(panel->transform(), 1.f, PopSeconds);
  grow->SetEase(engine::Ease::OutBack).SetLink(panel);
  auto grown = grow->AwaitCompletion(DestroyToken());
  co_await grown;
  // Scaled time: slowed game time lengthens this hold. At normal speed the caller waits 0.5 + 3 +
  // 0.5 = 4 seconds in all.
  auto hold = engine::DelaySeconds(WinViewHoldSeconds, engine::DelayType::Scaled, DestroyToken());
  co_await hold;
  panel = winView_.Get();
  if (panel == nullptr) co_return;
  auto shrink = engine::TweenScale(panel->transform(), 0.f, PopSeconds);
  shrink->SetEase(engine::Ease::InBack).SetLink(panel);
  auto shrunk = shrink->AwaitCompletion(DestroyToken());
  co_await shrunk;
  if (auto* p = winView_.Get()) p->SetActive(false);
}

}  // namespace hv
