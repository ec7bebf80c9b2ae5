#pragma once
// DeathRacePresenter: the death race, a group-matched lobby game. After the match
// start the players race; the start and goal detectors of the area are heard but have
// no effect yet, and the race has no winner. Main thread only.

#include "Core/Games/DeathRace/DeathRaceView.h"
#include "Core/Games/Lobby/MatchingGamePresenterBase.h"

#include <string>

namespace hv {

class DeathRacePresenter : public MatchingGamePresenterBase {
 public:
  static constexpr const char* GameType = "death-race";
  static constexpr int32_t MaxWaitingTime = 30;
  static constexpr int32_t MaxMembers = 300;

  void Setup() override;
  engine::Task<void> LeaveCurrentRoom() override;
  engine::Task<void> StartGame(std::string battleGroupID) override;
  engine::Task<void> OnReceiveGroupInfo(GroupMatchingData::Data data) override;
  void OnReceiveMsg(const std::string& json, uint32_t senderUid) override {
    MatchingGamePresenterBase::OnReceiveMsg(json, senderUid);
  }

  DeathRaceView* View() const { return deathRaceView.Get(); }

 private:
  engine::Task<void> WatchDetectors();

  engine::Ref<DeathRaceView> deathRaceView;
};

}  // namespace hv
