/*
 * Layers the death race's view changes over the matching base. The host's object is hidden before
 * the base leaves a room, while the start animation and the host's object wait until the base step
 * has finished. Set-up also starts a task that waits for the area import and runs on by itself.
 */
#include "Core/Games/DeathRace/DeathRacePresenter.h"

#include "Core/World/Gimmick/Door/GameMarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Async/Waits.h"

namespace hv {

void DeathRacePresenter::Setup() {
  MatchingGamePresenterBase::Setup();
  gameType = GameType;
  maxWaitingTime = MaxWaitingTime;
  maxMembers = MaxMembers;
  // A view of another type makes the cast null, so later uses test deathRaceView first.
  deathRaceView = engine::Ref<DeathRaceView>(dynamic_cast<DeathRaceView*>(matchingGameView.Get()));
  WatchDetectors().Forget();
}

engine::Task<void> DeathRacePresenter::WatchDetectors() {
  auto complete = engine::WaitUntil(
      [this] {
        // Without a Param or a live importer the condition stays false, and the wait goes on.
        AreaImporter* importer = param() ? param()->AreaImporter.Get() : nullptr;
        return importer != nullptr && importer->IsComplete();
      },
      DestroyToken());
  co_await complete;
  if (services_.gimmicks == nullptr) co_return;
  for (NovimRunDetector* detector : services_.gimmicks->GetGimmickList<NovimRunDetector>()) {
    // "start" and "goal" have no effect of their own yet.
    detector->OnEnter().Subscribe([](const std::string&) {}).AddTo(this);
  }
}

engine::Task<void> DeathRacePresenter::LeaveCurrentRoom() {
  if (currentGroupID.empty()) co_return;
  if (auto* view = deathRaceView.Get()) view->ShowHostView(false);
  auto leave = MatchingGamePresenterBase::LeaveCurrentRoom();
  co_await leave;
}

engine::Task<void> DeathRacePresenter::StartGame(std::string battleGroupID) {
  auto start = MatchingGamePresenterBase::StartGame(std::move(battleGroupID));
  co_await start;
  if (auto* view = deathRaceView.Get()) view->PlayStartAnimation();
}

engine::Task<void> DeathRacePresenter::OnReceiveGroupInfo(GroupMatchingData::Data data) {
  auto base = MatchingGamePresenterBase::OnReceiveGroupInfo(std::move(data));
  co_await base;
  // data was moved into the base call, so the isHost member is what can still be read here.
  if (auto* view = deathRaceView.Get()) view->ShowHostView(isHost);
}

}  // namespace hv
