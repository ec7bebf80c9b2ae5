/*
 * Runs the tweens that subclasses build, either from changes of a named switch or as loops phased
 * by the wall clock. SetUpSwitch routes each change to OnSwitchOn or OnSwitchOff, which share
 * selfTween_ for the on motion and selfOffTween_ for the way back. SynchroMove places a loop at
 * the clock's phase, and SetBackgroundResume repeats that with the last loop time. Both tweens are
 * killed on destruction.
 */
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "Core/Records/Extensions/ApplicationBackgroundObserver.h"
#include "Core/World/Gimmick/Shared/GimmickWallClock.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// x − floor(x / d) × d, limited to [0, d], in single precision.
float Repeat(float x, float d) { return std::clamp(x - std::floor(x / d) * d, 0.f, d); }

bool NearlyEqual(float a, float b) {
  // The tolerance is relative, about one millionth of the larger value. The tiny floor matters
  // when both are 0: the comparison is strict, so a tolerance of 0 would call them different.
  return std::fabs(a - b) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

SwitchGimmickBase::~SwitchGimmickBase() = default;

void SwitchGimmickBase::Construct(SwitchGimmickManager* switches, GimmickWallClock* clock, GimmickService* gimmicks) {
  switches_ = switches;
  clock_ = clock;
  gimmicks_ = gimmicks;
}

bool SwitchGimmickBase::IsSwitchLinked() const {
  // Taken as unsigned char because isspace is undefined for negative values, which bytes of a
  // non-ASCII tag can be.
  return std::any_of(tag_.begin(), tag_.end(), [](unsigned char c) { return !std::isspace(c); });
}

void SwitchGimmickBase::Kill(std::shared_ptr<engine::Tween>& tween) {
  if (tween) tween->Kill();
}

void SwitchGimmickBase::OnDestroy() {
  Kill(selfTween_);
  Kill(selfOffTween_);
  CharacterDetector::OnDestroy();
}

void SwitchGimmickBase::SetUpSwitch() {
  if (!IsSwitchLinked()) return;
  switches_->GetSwitchObservable(tag_)
      .Skip(1)
      .Subscribe([this](bool isOn) {
        const bool effective = conditionType_ == ConditionType::Switch_Off ? !isOn : isOn;
        // Passes the raw switch value, not the inverted one, because OnSwitchOn compares it with
        // the manager's raw state after the delay. Under Switch_Off an on motion starts with false
        // and goes ahead if the switch is still false.
        if (effective) {
          OnSwitchOn(isOn).Forget();
        } else {
          OnSwitchOff();
        }
      })
      .AddTo(this);
}

engine::Task<void> SwitchGimmickBase::OnSwitchOn(bool currentStatus) {
  if (IsPlaying(selfTween_)) co_return;
  if (stopType_ != StopBehaviorType::Return && selfTween_) {
    // A halted motion goes on from where it stopped.
    if (!isPaused_) selfTween_->Play();
    co_return;
  }
  // The way back is stopped before the delay, so the object waits where it was halted.
  Kill(selfOffTween_);
  selfOffTween_.reset();
  if (delay_ > 0) {
    // Destruction ends the wait (and this call) through the component's binding.
    auto wait = engine::DelaySeconds(delay_, DestroyToken());
    co_await wait;
    // The switch may have changed during the wait: with a delay of 2 s and a change back after 1 s
    // that still holds at the end, no motion is built.
    if (switches_->GetSwitchState(tag_) != currentStatus) co_return;
  }
  SetupAnimation();
  if (selfTween_ && !isPaused_) selfTween_->Play();
}

void SwitchGimmickBase::OnSwitchOff() {
  if (stopType_ != StopBehaviorType::Return) {
    if (selfTween_) selfTween_->Pause();
    return;
  }
  if (IsPlaying(selfOffTween_)) return;
  // The on motion is killed before the way back is built, so that two tweens do not pull at the
  // same object.
  Kill(selfTween_);
  SetupOffAnimation();
  if (selfOffTween_) selfOffTween_->Play();
}

void SwitchGimmickBase::Pause() {
  // The flag also holds back a motion that OnSwitchOn would start during the pause.
  isPaused_ = true;
  if (selfTween_) selfTween_->Pause();
}

void SwitchGimmickBase::Resume() {
  isPaused_ = false;
  if (!IsSwitchLinked() || switches_->GetSwitchState(tag_)) {
    if (selfTween_) selfTween_->Play();
  }
}

float SwitchGimmickBase::PassedTime(double secondsSinceYearStart, float duration) {
  if (duration == 0.f) return 0.f;
  // A float this far into a year can be a second or more off, so the rounding remainder is wrapped
  // separately. For 20000003 s and a duration of 10, hi is 20000004 and lo is -1; they wrap to 4
  // and 9, and the outer Repeat brings 13 down to 3.
  const float hi = static_cast<float>(secondsSinceYearStart);
  const float lo = static_cast<float>(secondsSinceYearStart - static_cast<double>(hi));
  return Repeat(Repeat(hi, duration) + Repeat(lo, duration), duration);
}

float SwitchGimmickBase::GetPassedTime(float duration) {
  if (duration == 0.f) return 0.f;
  tweenLoopTime_ = duration;
  return PassedTime(clock_->SecondsSinceYearStartUtc(), duration);
}

engine::Task<void> SwitchGimmickBase::SynchroMove(float duration) {
  const float p = GetPassedTime(duration);
  if (selfTween_) selfTween_->Goto(p, false);
  auto wait = engine::DelaySeconds(delay_, DestroyToken());
  co_await wait;
  if (selfTween_) selfTween_->Play();
}

void SwitchGimmickBase::SetBackgroundResume() {
  auto* observer = ApplicationBackgroundObserver::Instance();
  if (!observer) return;
  observer->IsBackgroundObservable()
      .Skip(1)
      .Subscribe([this](bool isBackground) {
        if (isBackground) return;
        // Paused first, so the loop does not run on from its old phase during SynchroMove's delay.
        if (selfTween_) selfTween_->Pause();
        SynchroMove(tweenLoopTime_).Forget();
      })
      .AddTo(this);
}

void SwitchGimmickBase::NormalizeParentAspect() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  const engine::Vector3 s = parent->localScale();
  // An even scale such as (2, 2, 2) cannot shear a rotated child, so no extra object is made.
  if (NearlyEqual(s.y, s.x) && NearlyEqual(s.z, s.x)) return;
  transform().SetParent(nullptr, true);
  auto* newParent = engine::SceneObject::Create("NewParent");
  newParent->transform().SetParent(parent, true);
  // A parent scale of (2, 1, 4) gives (0.5, 1, 0.25), which multiplies back to 1 on each axis. It
  // is set after the parenting, so that reparenting cannot alter it.
  newParent->transform().SetLocalScale({1.f / s.x, 1.f / s.y, 1.f / s.z});
  transform().SetParent(&newParent->transform(), true);
}

bool SwitchGimmickBase::IsParentMoving() {
  engine::Transform* parent = transform().parent();
  if (!parent) return false;
  // Looks at the direct parent alone; a moving platform higher up does not count.
  return gimmicks_->GetGimmick<IMovingPlatformGimmick>(parent) != nullptr;
}

}  // namespace hv
