#pragma once
// ToggleButtonAnimation: plays a toggle's switch animation ("ToggleOn" or
// "ToggleOff") on its own object, and reports the end of each one. The object is
// shown only while an animation plays.
//
// The clips are template data: each ends with an event calling
// "OnToOnAnimationFinished" or "OnToOffAnimationFinished". Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <string_view>

namespace hv {

class ToggleButtonAnimation : public engine::Behaviour, public engine::AnimationEventReceiver {
 public:
  static constexpr std::string_view ToggleOnState = "ToggleOn";
  static constexpr std::string_view ToggleOffState = "ToggleOff";

  ToggleButtonAnimation() = default;
  ToggleButtonAnimation(const ToggleButtonAnimation& other) : Behaviour(other), animator(other.animator) {}
  HV_CLONEABLE(ToggleButtonAnimation)

  // Taken from this object at start when unset.
  engine::Animator* GetAnimator() const { return animator.Get(); }
  void SetAnimator(engine::Animator* value) { animator = value; }

  // Shows this object and plays "ToggleOn" when toOn, else "ToggleOff".
  void Play(bool toOn);
  // The ends of the two clips: publish true / false, then hide this object.
  void OnToOnAnimationFinished();
  void OnToOffAnimationFinished();

  // The state whose animation has just ended.
  engine::Observable<bool> OnToggleAnimationFinishedAsObervable() const {
    return OnToggleAnimationFinished.AsObservable();
  }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void OnStart() override;

 private:
  void Finished(bool state);

  engine::Ref<engine::Animator> animator;
  engine::Subject<bool> OnToggleAnimationFinished;
  // A play that came before this component's first frame must not be hidden by it.
  bool playing_ = false;
};

}  // namespace hv
