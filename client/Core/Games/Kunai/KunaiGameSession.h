#pragma once
// KunaiGameSession: the local player's kunai game, one per game scope: the game-state
// machine on the wall-clock cycle, the waves and their timings, the throw timer, the
// score with its hit and miss counts, the start and throwable lines, and the power
// throws of picked-up field items. The app-wide flags and the rules' constants are
// KunaiGameModel's (Service/MiniGame); the presenter steps the session once per frame.
//
//   session->Setup(rule, importer, &character.transform());
//   session->Update(throwPressed);                 // every frame while the game is active
//   session->CurrentState().Subscribe(...);        // the presenter reacts to each state
//
// The waits of a game are bound to the session and to GameLoopToken(); CancelGame ends
// them. Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Kunai/KunaiGameRules.h"
#include "Core/Games/Kunai/KunaiGameModel.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace hv {

// Whether the domain is the development one (debug keys, the fixed 30-second cycle);
// false without a domain service or before it has a domain.
bool KunaiIsDevelopBuild(const DomainService* domains);

class KunaiGameSession : public engine::Behaviour, public engine::Injectable {
 public:
  using State = KunaiGameModel::State;
  HV_INJECT(hv::AppService<KunaiGameModel>, hv::AppService<ILocalUnixClock>, hv::AppService<FieldItemRepository>,
            hv::AppService<PlayerStatusRepository>, hv::OptionalAppService<DomainService>)
  void Construct(KunaiGameModel* model, ILocalUnixClock* clock, FieldItemRepository* items,
                 PlayerStatusRepository* statuses, DomainService* domains) {
    model_ = model;
    clock_ = clock;
    items_ = items;
    statuses_ = statuses;
    domains_ = domains;
  }
  static constexpr int32_t DefaultLoopSeconds = 30;
  static constexpr int32_t FieldItemRespawnSeconds = 30;

  // Reads the rule, hooks the field-item counter and finds the lines once the area is in.
  void Setup(const CustomRuleData& rule, AreaImporter* importer, engine::Transform* localCharacter);
  // One frame: the line tests, the throw timer, the cycle.
  void Update(bool throwPressed);

  void SetWorldWaveCount(int32_t count);
  // Starts a game (the cycle's start or the title's start button); not awaited.
  engine::Task<void> StartGame();
  void OnKunaiHit(std::span<const kunai::HitType> hits);
  void CancelGame();
  void Ready();
  void SetDebugMode(int32_t mode) { debugMode_ = mode; }

  /* OUTPUTS */
  engine::ReadOnlyReactiveProperty<State> CurrentState() const { return currentState_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<float> RestTime() const { return restTime_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> Score() const { return score_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> SuccessCount() const { return successCount_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> FailureCount() const { return failureCount_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> RestTimeForGameStart() const { return restTimeForGameStart_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<bool> IsPowerUp() const { return isPowerUp_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<float> ThrowDirectionAngle() const { return throwDirectionAngle_.AsReadOnly(); }
  engine::Observable<engine::Unit> OnThrowKunai() const { return onThrowKunai_.AsObservable(); }
  engine::Observable<bool> OnPlayerStatusFireChanged() const { return onFireChanged_.AsObservable(); }

  int32_t CurrentStage() const { return StageAt(currentWaveCount_); }
  int32_t NextStage() const { return StageAt(currentWaveCount_ + 1); }
  const std::vector<int32_t>& StageIndexList() const { return stageIndexList_; }
  bool IsBeyondStartLine() const { return isBeyondStartLine_; }
  bool IsThrowablePosition() const { return isThrowablePosition_; }
  engine::Vector3 ThrowableLinePosition() const { return throwableLinePos_; }
  // The token of the running game's waits; a cancelled one when no game runs.
  engine::CancellationToken GameLoopToken() const { return gameLoop_ ? gameLoop_->Token() : engine::CancellationToken(); }
  int32_t GameLoopSeconds() const { return gameLoopTime_; }
  int32_t TotalWaveCount() const { return totalWaveCount_; }
  float ThrowElapsedTime() const { return throwKunaiElapsedTime_; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  KunaiGameModel* model_ = nullptr;
  ILocalUnixClock* clock_ = nullptr;
  FieldItemRepository* items_ = nullptr;
  PlayerStatusRepository* statuses_ = nullptr;
  DomainService* domains_ = nullptr;
  int32_t StageAt(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(stageIndexList_.size()) ? stageIndexList_[index] : -1;
  }
  engine::Task<void> FindLines(engine::Ref<AreaImporter> importer);
  engine::Task<void> UseItemLater();
  void UpdateLines();
  void UpdateThrowTimer(bool throwPressed);
  void UpdateCycle();
  void MoveToNext();
  engine::Task<void> Wave(engine::CancellationToken token);
  engine::Task<void> Pause(engine::CancellationToken token);
  engine::Task<void> ShowResult();
  int64_t NowMs() const;

  engine::Ref<engine::Transform> localCharacter_;
  engine::Vector3 startLinePos_{0, 0, -53};
  engine::Vector3 throwableLinePos_{0, 0, -53};
  int32_t gameLoopTime_ = INT32_MAX;
  std::vector<int32_t> stageIndexList_;
  int32_t currentWaveCount_ = 0;
  int32_t totalWaveCount_ = 0;
  int32_t stagePoolCount_ = 0;
  bool isStageRandom_ = false;
  int32_t debugMode_ = 0;
  float throwKunaiElapsedTime_ = 0;
  bool isBeyondStartLine_ = false;
  bool isThrowablePosition_ = false;
  int32_t lastItemCount_ = 0;
  std::unique_ptr<engine::CancellationTokenSource> gameLoop_;

  engine::ReactiveProperty<State> currentState_{State::Ready};
  engine::ReactiveProperty<float> restTime_{0.f};
  engine::ReactiveProperty<int32_t> score_{0};
  engine::ReactiveProperty<int32_t> successCount_{0};
  engine::ReactiveProperty<int32_t> failureCount_{0};
  engine::ReactiveProperty<int32_t> restTimeForGameStart_{0};
  engine::ReactiveProperty<bool> isPowerUp_{false};
  engine::ReactiveProperty<float> throwDirectionAngle_{0.f};
  engine::Subject<engine::Unit> onThrowKunai_;
  engine::Subject<bool> onFireChanged_;
};

}  // namespace hv
