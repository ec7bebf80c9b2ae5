#include "Core/Games/BattleRoyal/BattleRoyalPresenter.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

void BattleRoyalPresenter::Setup() {
  MatchingGamePresenterBase::Setup();
  gameType = GameType;
  maxWaitingTime = MaxWaitingTime;
  maxMembers = MaxMembers;
  battleRoyalView = engine::Ref<BattleRoyalView>(dynamic_cast<BattleRoyalView*>(matchingGameView.Get()));
  if (auto* view = battleRoyalView.Get()) {
    // A view that goes alone leaves the group; when the whole game goes (an area change,
    // the app quitting) the server drops the membership with the room.
    view->OnLeaveGame()
        .Subscribe([this](engine::Unit) {
          if (!object().IsDestroying()) LeaveCurrentRoom().Forget();
        })
        .AddTo(this);
  }
  // The area's raid-battle attacks follow the match: any other switch is reverted.
  if (services_.flags == nullptr) return;
  services_.flags->RaidGameActive()
      .Subscribe([this](bool active) {
        if (active != isGameStarted) services_.flags->SetRaidGameActive(isGameStarted);
      })
      .AddTo(this);
}

engine::Task<void> BattleRoyalPresenter::LeaveCurrentRoom() {
  if (currentGroupID.empty()) co_return;
  if (auto* view = battleRoyalView.Get()) view->ShowHostView(false);
  hpSubscription_.Set(engine::Disposable());
  // The match is over for this player before the flag goes off, so that the flag's
  // guard keeps it off rather than turning it back on.
  isGameStarted = false;
  if (services_.flags) services_.flags->SetRaidGameActive(false);
  auto leave = MatchingGamePresenterBase::LeaveCurrentRoom();
  co_await leave;
}

engine::Task<void> BattleRoyalPresenter::StartGame(std::string battleGroupID) {
  auto start = MatchingGamePresenterBase::StartGame(std::move(battleGroupID));
  co_await start;
  if (services_.flags) services_.flags->SetRaidGameActive(true);
  // Switching the attacks on puts every player with a unit on the raid's follower team,
  // whose members cannot hurt each other: in a battle royal each player fights alone.
  if (auto repository = services_.user ? services_.user->current : nullptr) repository->SetTeamId(std::nullopt);
  if (auto* view = battleRoyalView.Get()) view->PlayStartAnimation();
  std::shared_ptr<const IReaderUserData> user = LocalUser();
  if (!user) co_return;
  hpSubscription_.Set(user->OnUpdateHP().Subscribe([this](int32_t hp) {
    if (hp == 0) LeaveCurrentRoom().Forget();
  }));
}

engine::Task<void> BattleRoyalPresenter::OnReceiveGroupInfo(GroupMatchingData::Data data) {
  auto base = MatchingGamePresenterBase::OnReceiveGroupInfo(std::move(data));
  co_await base;
  if (auto* view = battleRoyalView.Get()) view->ShowHostView(isHost);
  if (isGameStarted && members.size() == 1 && members.front() == std::to_string(channel_->LocalUid())) {
    isGameStarted = false;
    auto win = WinAsync();
    co_await win;
  }
}

engine::Task<void> BattleRoyalPresenter::WinAsync() {
  ++winCount_;
  engine::Debug::Log("battle royal: this player won the match of group {}", currentGroupID);
  if (auto* view = battleRoyalView.Get()) {
    auto shown = view->ShowWinView();
    try {
      co_await shown;
    } catch (const engine::OperationCanceledException&) {
      // The view went first: the player still leaves the match below.
    }
  }
  auto leave = LeaveCurrentRoom();
  co_await leave;
  auto move = MovePlayer(std::string(IPlayerSpawner::DefaultSpawnPointAddress));
  co_await move;
}

}  // namespace hv
