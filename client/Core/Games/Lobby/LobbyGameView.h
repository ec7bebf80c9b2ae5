#pragma once
// LobbyGameView: the parts the battle royal's and the death race's views share beside
// the lobby texts: the object shown only to the group's host, the start caption and
// the win panel, with their animations. Caption and panel start hidden at scale zero.
//
//   view->SetParts(hostObject, startCaption, winPanel);   // before the view starts
//   view->PlayStartAnimation();                          // returns at once
//   co_await winning;                                    // auto winning = view->ShowWinView();
//
// Tweens are tied to their objects and end with them. Main thread only.

#include "Core/Games/Lobby/MatchingGameViewBase.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class LobbyGameView : public MatchingGameViewBase {
 public:
  static constexpr float PopSeconds = 0.5f;
  static constexpr double StartCaptionHoldSeconds = 1.0;
  static constexpr double WinViewHoldSeconds = 3.0;

  void SetParts(engine::SceneObject* hostView, engine::SceneObject* startText, engine::SceneObject* winView);
  engine::SceneObject* HostView() const { return hostView_.Get(); }
  engine::SceneObject* StartText() const { return startText_.Get(); }
  engine::SceneObject* WinView() const { return winView_.Get(); }

  void ShowHostView(bool isHost);
  void PlayStartAnimation();
  // Completes once the win panel has popped up, stayed and gone again.
  engine::Task<void> ShowWinView();

 protected:
  void OnCreate() override;

 private:
  engine::Task<void> PlayStartAnimationAsync();
  void HideAtScaleZero(engine::SceneObject* part);

  engine::Ref<engine::SceneObject> hostView_;
  engine::Ref<engine::SceneObject> startText_;
  engine::Ref<engine::SceneObject> winView_;
};

}  // namespace hv
