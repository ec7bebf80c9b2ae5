#pragma once
// KunaiGameModel: the kunai game's app-wide part: the states of the local player's game
// (KunaiGameSession steps through them), its timings and scores, the epoch of its
// wall-clock cycle, and its flags (kept in the world's MiniGameFlags, where the zones
// that switch them and the player labels that follow them reach them).
//
//   model->SetGameActive(true);   // handed in as hv::AppService<hv::KunaiGameModel>
//
// Main thread only.

#include "Core/World/MiniGame/MiniGameFlags.h"

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Text/DateTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hv {

class KunaiGameModel : public Service<KunaiGameModel> {
 public:
  using Dependencies = engine::Deps<AppService<MiniGameFlags>>;
  explicit KunaiGameModel(MiniGameFlags* flags) : flags_(flags) {}

  // The local player's game (KunaiGameSession steps through them).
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

  // The app-wide flags, kept where the world's zones and the labels reach them.
  void SetGameActive(bool value) { flags_->SetKunaiGameActive(value); }
  bool IsGameActive() const { return flags_->IsKunaiGameActive(); }
  engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty() const { return flags_->KunaiGameActive(); }
  void SetScoreVisible(bool value) { flags_->SetKunaiScoreVisible(value); }
  engine::ReadOnlyReactiveProperty<bool> IsScoreVisible() const { return flags_->KunaiScoreVisible(); }
  void SetIconVisible(bool value) { flags_->SetKunaiIconVisible(value); }
  engine::ReadOnlyReactiveProperty<bool> IsIconVisible() const { return flags_->KunaiIconVisible(); }

 private:
  MiniGameFlags* flags_;
  std::optional<int64_t> referenceTimeMs_;
};

}  // namespace hv
