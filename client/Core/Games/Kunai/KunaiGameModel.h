#pragma once
// What the world's game-area markers and the player labels need of the mini-games:
// the app-wide "game is active" flags of the kunai game and the raid battle (both true
// at start; their presenters follow them), the kunai game's flags for the labels
// (other players' scores shown, off at start; profile icons shown, on at start), the
// component that marks a raid minion, and the sheep (SheepController.h).
//
//   hv::ServiceLocator::Get<hv::KunaiGameModel>()->SetGameActive(true);
//   if (actor.ActorObject().GetComponent<hv::RaidBattleMinion>()) return;   // not warped
//
// Main thread only.

#include "Core/World/MiniGame/SheepController.h"

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Text/DateTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hv {

class KunaiGameModel : public Service<KunaiGameModel> {
 public:
  // The local player's game (Game/Kunai/KunaiGameSession steps through them).
  enum class State : int32_t {
    Ready = 0,
    StandBy = 1,
    CountDown = 2,
    StartGame = 3,
    WaitThrowing = 4,
    StopThrowing = 5,
    Canceled = 6,
    Result = 7,
  };
  static constexpr float WaveTime = 10.0f;
  static constexpr int32_t SuccessScore = 1;
  static constexpr int32_t FailureScore = -3;
  static constexpr float ThrowInterval = 0.167f;
  static constexpr std::string_view StartLineObjectName = "StartLine";
  static constexpr std::string_view ThrowableLineObjectName = "ThrowableLine";

  // The epoch of the wall-clock cycle: 1 January 00:00 UTC of the year the device's
  // clock showed when first asked; kept for the life of the app.
  int64_t ReferenceTimeMs(int64_t nowUnixMs) {
    if (!referenceTimeMs_) referenceTimeMs_ = YearStartMs(nowUnixMs);
    return *referenceTimeMs_;
  }
  static int64_t YearStartMs(int64_t nowUnixMs) {
    const int year = engine::DateTime::FromUnixMilliseconds(nowUnixMs).Year();
    return engine::DateTime::FromUtcFields(year, 1, 1).UnixMilliseconds();
  }

  void SetGameActive(bool value) { isGameActive_.SetValue(value); }
  bool IsGameActive() const { return isGameActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty() const { return isGameActive_.AsReadOnly(); }

  void SetScoreVisible(bool value) { isScoreVisible_.SetValue(value); }
  engine::ReadOnlyReactiveProperty<bool> IsScoreVisible() const { return isScoreVisible_.AsReadOnly(); }
  void SetIconVisible(bool value) { isIconVisible_.SetValue(value); }
  engine::ReadOnlyReactiveProperty<bool> IsIconVisible() const { return isIconVisible_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> isGameActive_{true};
  engine::ReactiveProperty<bool> isScoreVisible_{false};
  engine::ReactiveProperty<bool> isIconVisible_{true};
  std::optional<int64_t> referenceTimeMs_;
};

// The raid battle's app-wide switch; the raid's own model (Game/Raid/RaidBattleModel.h)
// reads and writes it as its static IsGameActive.
class RaidBattleGameActive : public Service<RaidBattleGameActive> {
 public:
  void SetGameActive(bool isActive) { isGameActive_.SetValue(isActive); }
  bool IsGameActive() const { return isGameActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty() const { return isGameActive_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> isGameActive_{true};
};

// An AI minion of the raid battle.
class RaidBattleMinion : public engine::Behaviour {
 public:
  HV_CLONEABLE(RaidBattleMinion)
};

}  // namespace hv
