#pragma once
// BattleRoyalView: the battle royal's view: the lobby texts, the host's object, the
// start caption and the win panel; its destruction tells the presenter to leave.
//
//   view->OnLeaveGame().Subscribe([this](engine::Unit) { LeaveCurrentRoom().Forget(); }).AddTo(this);
//
// Main thread only.

#include "Core/Games/Lobby/LobbyGameView.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

namespace hv {

class BattleRoyalView : public LobbyGameView {
 public:
  engine::Observable<engine::Unit> OnLeaveGame() const { return onLeaveGame_.AsObservable(); }

 protected:
  void OnDestroy() override {
    onLeaveGame_.OnNext(engine::Unit{});
    LobbyGameView::OnDestroy();
  }

 private:
  engine::Subject<engine::Unit> onLeaveGame_;
};

}  // namespace hv
