#pragma once
// SwitchGimmickBase: the base of every gimmick that animates on a named switch or
// loops by itself (moving, rotating and swinging platforms, doors, bounce pads, sound
// and effect gimmicks). A subclass builds its motion in SetupAnimation (the on motion)
// and SetupOffAnimation (the return to rest), each a new paused tween; the base plays
// them when the switch changes, honouring the condition ("switch-off" inverts), the
// delay and the stop behaviour ("stop" halts in place, "return" plays the way back).
// Unlinked loops take their phase from the wall clock (GetPassedTime), so every
// visitor sees them in step, and re-synchronise when the app returns to the
// foreground.
//
//   class SwingGimmick : public hv::SwitchGimmickBase {
//     void SetupAnimation() override { selfTween_ = ...; selfTween_->Pause(); }
//   };
//   swing->SetTag("gate"); swing->SetConditionTypeString("switch-off");
//   swing->SetUpSwitch();                                  // from the subclass's set-up
//
// Injected (the switches, the wall clock, the gimmick registry) by the scope of what
// makes it, the gimmick importer's for the area's gimmicks. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/GimmickWallClock.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "Base/AppService.h"

#include "engine/Async/Task.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>

namespace hv {

class SwitchGimmickBase : public CharacterDetector, public IGimmick, public IPausableGimmick, public engine::Injectable {
 public:
  using ConditionType = ExtraOptions::Switch::ConditionType;
  using StopBehaviorType = ExtraOptions::Switch::StopBehaviorType;

  SwitchGimmickBase() = default;
  ~SwitchGimmickBase() override;

  HV_INJECT(AppService<SwitchGimmickManager>, AppService<GimmickWallClock>, AppService<GimmickService>)
  void Construct(SwitchGimmickManager* switches, GimmickWallClock* clock, GimmickService* gimmicks);

  /* SETTINGS */
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  float Delay() const { return delay_; }
  void SetDelay(float seconds) { delay_ = seconds; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  void SetConditionTypeString(std::string_view text) { conditionType_ = ExtraOptions::Switch::ToConditionType(text); }
  void SetStopType(std::string_view text) { stopType_ = ExtraOptions::Switch::ToStopBehaviorType(text); }
  ConditionType GetConditionType() const { return conditionType_; }
  StopBehaviorType GetStopType() const { return stopType_; }
  // Tag is neither empty nor white space.
  bool IsSwitchLinked() const;

  engine::Transform& Owner() override { return transform(); }
  void Pause() override;
  void Resume() override;
  bool IsPaused() const { return isPaused_; }

  /* STATE (for tests and tools) */
  const std::shared_ptr<engine::Tween>& SelfTween() const { return selfTween_; }
  const std::shared_ptr<engine::Tween>& SelfOffTween() const { return selfOffTween_; }
  bool IsParentMovingFlag() const { return isParentMoving_; }

  // The phase of a loop of `duration` seconds at `secondsSinceYearStart`, in single
  // precision as every client computes it; 0 for a duration of 0.
  static float PassedTime(double secondsSinceYearStart, float duration);

 protected:
  /* FOR SUBCLASSES */
  // Follows the named switch: later changes (not the current value) start OnSwitchOn
  // or OnSwitchOff, inverted by the "switch-off" condition. Nothing when unlinked.
  void SetUpSwitch();
  // Re-synchronises the loop whenever the app comes back to the foreground.
  void SetBackgroundResume();
  virtual engine::Task<void> OnSwitchOn(bool currentStatus);
  virtual void OnSwitchOff();
  virtual void SetupAnimation() {}
  virtual void SetupOffAnimation() {}
  // Starts the loop at the clock's phase after Delay.
  virtual engine::Task<void> SynchroMove(float duration);
  // The clock phase of a loop of `duration` seconds (remembered for background resume).
  float GetPassedTime(float duration);
  // Puts an object under an unevenly scaled parent below a "NewParent" that undoes the
  // scale, so that its rotation does not shear it.
  void NormalizeParentAspect();
  // The parent carries a move, rotate or swing gimmick.
  bool IsParentMoving();

  void OnDestroy() override;
  SwitchGimmickManager& Switches() const { return *switches_; }
  GimmickService& Gimmicks() const { return *gimmicks_; }
  // The settings every switch-driven gimmick has, for ICopyableGimmick copies.
  void CopySwitchSettings(const SwitchGimmickBase& other) {
    tag_ = other.tag_;
    delay_ = other.delay_;
    speed_ = other.speed_;
    conditionType_ = other.conditionType_;
    stopType_ = other.stopType_;
  }

  std::shared_ptr<engine::Tween> selfTween_;
  std::shared_ptr<engine::Tween> selfOffTween_;
  ConditionType conditionType_ = ConditionType::None;
  bool isPaused_ = false;
  bool isParentMoving_ = false;
  StopBehaviorType stopType_ = StopBehaviorType::Return;
  float tweenLoopTime_ = 0.f;

 private:
  static bool IsPlaying(const std::shared_ptr<engine::Tween>& tween) { return tween && tween->IsPlaying(); }
  static void Kill(std::shared_ptr<engine::Tween>& tween);

  SwitchGimmickManager* switches_ = nullptr;
  GimmickWallClock* clock_ = nullptr;
  GimmickService* gimmicks_ = nullptr;
  std::string tag_;
  float delay_ = 0.f;
  float speed_ = 0.f;
};

}  // namespace hv
