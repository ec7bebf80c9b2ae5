/*
 * Steps the local player's kunai game on two clocks: a wall-clock cycle decides when a game may
 * begin, and a chain of awaited delays then runs it. Setup must come first, as it takes the wave
 * counts, the cycle length and the item hooks; Update then feeds the line flags to the throw timer
 * and the cycle step. StartGame hands over to MoveToNext, which starts a wave, cancels or shows
 * the result, and Wave and Pause lead back to it. Both halves meet in currentState_, which gates
 * throws and cycle marks alike.
 */
#include "Core/Games/Kunai/KunaiGameSession.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Records/Server/DomainService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Core/Debug.h"
#include "engine/Math/Scalar.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

}  // namespace

// Update asks this anew each frame, but Setup asks once for the cycle length. A domain that
// arrives after Setup can thus turn on the debug keys without changing the cycle.
bool KunaiIsDevelopBuild(const DomainService* domains) {
  if (domains == nullptr) return false;
  try {
    return domains->Domain().Environment() == AppEnvironment::Develop;
  } catch (const engine::InvalidOperationException&) {
    return false;  // no domain yet
  }
}

namespace {

// The horizontal unit vector of the throw heading, in degrees about the up axis.
engine::Vector3 Heading(float degrees) {
  const float rad = degrees * engine::math::kDeg2Rad;
  // 0 degrees points along +z and 90 along +x. The zero height keeps the line tests independent of
  // how high the character stands.
  return {std::sin(rad), 0.f, std::cos(rad)};
}

}  // namespace

/* SET-UP */

void KunaiGameSession::Setup(const CustomRuleData& rule, AreaImporter* importer, engine::Transform* localCharacter) {
  localCharacter_ = engine::Ref<engine::Transform>(localCharacter);
  isStageRandom_ = rule.is_stage_random;
  totalWaveCount_ = rule.stage_wave_count;
  stagePoolCount_ = rule.stage_pool_count;

  FieldItemRepository* items = items_;
  // Taken before subscribing, because a reactive property sends its current value at once: items
  // already held must not count as a pick-up. With 0 held, a change to 1 is a rise and starts a
  // use; the drop back to 0 is not, so using an item never triggers another use.
  lastItemCount_ = items->CurrentItemCount();
  items->CurrentItemCountProperty()
      .Subscribe([this](int32_t count) {
        isPowerUp_.SetValue(count > 0);
        const bool rose = count > lastItemCount_;
        lastItemCount_ = count;
        if (rose) UseItemLater().Forget();
      })
      .AddTo(this);
  statuses_->StatusDictionary()
      .OnReplaceAsObservable()
      .Subscribe([this](const auto& e) {
        if (e.key == PlayerStatusType::Fire) onFireChanged_.OnNext(e.newValue);
      })
      .AddTo(this);
  // In kunai worlds items come back after 30 s and are never shown as taken by others.
  items->SetItemRespawnTime(FieldItemRespawnSeconds);
  FieldItemGimmick::SetCanBeObtainedByOnlinePlayer(false);

  gameLoopTime_ = KunaiIsDevelopBuild(domains_) || rule.interval_sec == 0 ? DefaultLoopSeconds : rule.interval_sec;
  FindLines(engine::Ref<AreaImporter>(importer)).Forget();
}

engine::Task<void> KunaiGameSession::FindLines(engine::Ref<AreaImporter> importer) {
  // The area may be destroyed during the wait, so a dead reference also ends it and is tested
  // again afterwards. A line object that isn't found leaves its default position, and without a
  // start line the heading stays 0.
  auto ready = engine::WaitUntil([importer] { return importer.Get() == nullptr || importer->IsComplete(); }, DestroyToken());
  co_await ready;
  if (importer.Get() == nullptr) co_return;
  auto& scenes = engine::SceneManager::Instance();
  if (auto* start = scenes.FindObjectByName(KunaiGameModel::StartLineObjectName)) {
    startLinePos_ = start->transform().position();
    throwDirectionAngle_.SetValue(start->transform().eulerDegrees().y + 90.f);
    engine::Debug::Log("kunai game: throw heading {:.0f} degrees", throwDirectionAngle_.Value());
  }
  if (auto* throwable = scenes.FindObjectByName(KunaiGameModel::ThrowableLineObjectName)) {
    throwableLinePos_ = throwable->transform().position();
  }
}

// Each pick-up starts its own five-second wait, so two items taken 2 s apart are used 2 s apart
// and the power lasts until the count is back at zero.
engine::Task<void> KunaiGameSession::UseItemLater() {
  auto wait = engine::Delay(5000, engine::DelayType::Scaled, DestroyToken());
  co_await wait;
  items_->UseItem();
}

void KunaiGameSession::SetWorldWaveCount(int32_t count) {
  // This can only lower the counts: a rule of 5 waves in a world of 3 gives 3, and a later call
  // with 4 keeps 3. Setup overwrites both, so call this after it.
  totalWaveCount_ = std::min(totalWaveCount_, count);
  stagePoolCount_ = std::min(stagePoolCount_, count);
}

/* THE FRAME */

void KunaiGameSession::Update(bool throwPressed) {
  UpdateLines();
  UpdateThrowTimer(throwPressed);
  UpdateCycle();
  if (KunaiIsDevelopBuild(domains_)) {
    using engine::Key;
    // Either key may be held first. If both go down in one frame, the combined test still toggles
    // once rather than twice.
    const bool toggle = (engine::Input::GetKey(Key::K) && engine::Input::GetKeyDown(Key::Alpha3)) ||
                        (engine::Input::GetKey(Key::Alpha3) && engine::Input::GetKeyDown(Key::K));
    if (toggle) isPowerUp_.SetValue(!isPowerUp_.Value());
  }
}

void KunaiGameSession::OnUpdate() {
  // This is a running display value; the end of a wave comes from the delays in Wave, not from
  // reaching zero here.
  if (restTime_.Value() > 0) {
    restTime_.SetValue(std::max(restTime_.Value() - static_cast<float>(engine::Time::deltaTime()), 0.f));
  }
}

void KunaiGameSession::UpdateLines() {
  engine::Transform* character = localCharacter_.Get();
  if (character == nullptr) return;
  const engine::Vector3 d = Heading(throwDirectionAngle_.Value());
  const engine::Vector3 p = character->position();
  // A negative product means the character is past the line, against the heading. With heading 0
  // and the line at z = -53, standing at z = -60 gives -7 and is beyond; standing exactly on the
  // line gives 0 and is not.
  if (engine::Vector3::Dot(p - startLinePos_, d) < 0) {
    isBeyondStartLine_ = true;
  } else if (currentState_.Value() == State::Ready || currentState_.Value() == State::StandBy) {
    // From the countdown on, a crossing is kept until the game is over.
    isBeyondStartLine_ = false;
  }
  isThrowablePosition_ = engine::Vector3::Dot(p - throwableLinePos_, d) < 0;
}

void KunaiGameSession::UpdateThrowTimer(bool throwPressed) {
  constexpr float interval = KunaiGameModel::ThrowInterval;
  if (throwKunaiElapsedTime_ >= interval) {
    throwKunaiElapsedTime_ = interval;  // never more than one throw in store
  } else {
    const bool burning = statuses_->GetStatus(PlayerStatusType::Fire);
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    throwKunaiElapsedTime_ += burning ? dt * 0.5f : dt;
  }
  if (isThrowablePosition_ && currentState_.Value() == State::WaitThrowing && throwKunaiElapsedTime_ >= interval &&
      throwPressed) {
    // Subtracting keeps the overshoot, so the rate doesn't sag with the frame length: at an
    // interval of 0.167 s and frames of 0.02 s, the ninth frame reaches 0.18 and a throw leaves
    // 0.013 for the next.
    throwKunaiElapsedTime_ -= interval;
    onThrowKunai_.OnNext(engine::Unit{});
  }
}

int64_t KunaiGameSession::NowMs() const { return clock_->NowUnixMilliseconds(); }

void KunaiGameSession::UpdateCycle() {
  const int64_t now = NowMs();
  const int64_t epoch = model_->ReferenceTimeMs(now);
  const kunai::CycleReading cycle = kunai::ReadCycle(epoch, now, gameLoopTime_);
  restTimeForGameStart_.SetValue(cycle.restTimeForGameStart);
  // Reaching State::StartGame here does not run StartGame(); a subscriber of CurrentState() has to
  // call it.
  if (auto next = kunai::CycleStep(currentState_.Value(), cycle.elapsed, gameLoopTime_, isBeyondStartLine_)) {
    currentState_.SetValue(*next);
  }
}

/* ONE GAME */

engine::Task<void> KunaiGameSession::StartGame() {
  currentWaveCount_ = 0;
  score_.SetValue(0);
  successCount_.SetValue(0);
  failureCount_.SetValue(0);
  stageIndexList_ = kunai::StageOrderForDebugMode(debugMode_, NowMs(), stagePoolCount_, totalWaveCount_, isStageRandom_);
  // The old waits are cancelled before their source is replaced, so a restart can't leave two
  // chains of waves running.
  if (gameLoop_) gameLoop_->Cancel();
  gameLoop_ = std::make_unique<engine::CancellationTokenSource>();
  KunaiGameModel* model = model_;
  model->SetScoreVisible(true);
  model->SetIconVisible(false);
  auto wait = engine::Delay(400, engine::DelayType::Scaled, gameLoop_->Token());
  co_await wait;
  MoveToNext();
}

void KunaiGameSession::MoveToNext() {
  if (!model_->IsGameActive()) return;
  // The first wave is exempt, so a game begun from behind the line still plays one. This test
  // comes before the wave count, so leaving during the last wave cancels instead of showing the
  // result. A crossing kept by UpdateLines prevents the cancel.
  if (currentWaveCount_ > 0 && !isBeyondStartLine_ && !isThrowablePosition_) {
    CancelGame();  // walked away from the game
  } else if (currentWaveCount_ >= totalWaveCount_) {
    ShowResult().Forget();
  } else {
    Wave(GameLoopToken()).Forget();
  }
}

engine::Task<void> KunaiGameSession::Wave(engine::CancellationToken token) {
  currentState_.SetValue(State::WaitThrowing);
  restTime_.SetValue(KunaiGameModel::WaveTime);
  // The two delays make 10 s of throwing, and Pause adds 2 s, so waves start 12 s apart. The same
  // token travels through both, which lets one cancel stop the whole chain.
  auto first = engine::Delay(7000, engine::DelayType::Scaled, token);
  co_await first;
  auto second = engine::Delay(3000, engine::DelayType::Scaled, token);
  co_await second;
  Pause(token).Forget();
}

engine::Task<void> KunaiGameSession::Pause(engine::CancellationToken token) {
  currentState_.SetValue(State::StopThrowing);
  auto wait = engine::Delay(2000, engine::DelayType::Scaled, token);
  co_await wait;
  ++currentWaveCount_;
  MoveToNext();
}

engine::Task<void> KunaiGameSession::ShowResult() {
  currentState_.SetValue(State::Result);
  auto wait = engine::Delay(5000, engine::DelayType::Scaled, DestroyToken());
  co_await wait;
  Ready();
}

void KunaiGameSession::OnKunaiHit(std::span<const kunai::HitType> hits) {
  const kunai::Tally tally = kunai::Count(hits);
  if (tally.targets > 0) {
    // Targets are added in one step and before the obstacles, which go one by one: a target and an
    // obstacle from 0 publish 1, then -2. The score may go below zero.
    score_.SetValue(score_.Value() + tally.targets * KunaiGameModel::SuccessScore);
    successCount_.SetValue(successCount_.Value() + tally.targets);
  }
  for (int32_t i = 0; i < tally.obstacles; ++i) {
    score_.SetValue(score_.Value() + KunaiGameModel::FailureScore);
    failureCount_.SetValue(failureCount_.Value() + 1);
  }
  engine::Debug::Log("kunai game: a throw hit {} targets and {} obstacles, score {}", tally.targets, tally.obstacles,
                     score_.Value());
}

void KunaiGameSession::CancelGame() {
  restTime_.SetValue(0.f);
  currentState_.SetValue(State::Canceled);
  if (gameLoop_) gameLoop_->Cancel();
  Ready();
}

void KunaiGameSession::Ready() {
  currentState_.SetValue(State::Ready);
  model_->SetIconVisible(true);
}

void KunaiGameSession::OnDestroy() {
  // Other worlds show items taken by remote players again.
  FieldItemGimmick::SetCanBeObtainedByOnlinePlayer(true);
  // At app exit the model may be gone already: looked up late, never made again.
  if (auto* model = ServiceLocator::TryGet<KunaiGameModel>()) {
    model->SetScoreVisible(false);
    model->SetIconVisible(true);
  }
  if (gameLoop_) gameLoop_->Cancel();
}

}  // namespace hv
