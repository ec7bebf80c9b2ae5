#pragma once
// BattleRoyalPresenter: the battle royal, a group-matched lobby game. The raid-battle
// attacks of the area are on exactly while a match runs; a player whose HP reaches 0
// leaves the match group, and the last member left wins, sees the win panel, leaves
// and is respawned at "default".
//
//   presenter->Constructor(channel, actor, brain);   // or the area scope's Construct
//   presenter->SetParam(param); presenter->Setup();   // as the custom-game host does
//
// Main thread only.

#include "Core/Games/BattleRoyal/BattleRoyalView.h"
#include "Core/Games/Lobby/MatchingGamePresenterBase.h"

#include "engine/Reactive/Disposable.h"

#include <string>

namespace hv {

class BattleRoyalPresenter : public MatchingGamePresenterBase {
 public:
  static constexpr const char* GameType = "battle_Royal";
  static constexpr int32_t MaxWaitingTime = 30;
  static constexpr int32_t MaxMembers = 300;

  void Setup() override;
  engine::Task<void> LeaveCurrentRoom() override;
  engine::Task<void> StartGame(std::string battleGroupID) override;
  engine::Task<void> OnReceiveGroupInfo(GroupMatchingData::Data data) override;

  BattleRoyalView* View() const { return battleRoyalView.Get(); }
  // Matches this player has won since the presenter was set up.
  int WinCount() const { return winCount_; }

 private:
  engine::Task<void> WinAsync();

  engine::Ref<BattleRoyalView> battleRoyalView;
  // The local player's HP during the current match; replaced at each start.
  engine::SerialDisposable hpSubscription_;
  int winCount_ = 0;
};

}  // namespace hv
