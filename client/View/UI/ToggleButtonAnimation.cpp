/*
 * Shows its object, plays the clip for the requested state and waits for that clip's end event,
 * which reports the state and hides the object again.
 */
#include "View/UI/ToggleButtonAnimation.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

void ToggleButtonAnimation::OnStart() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!playing_) object().SetActive(false);
}

void ToggleButtonAnimation::Play(bool toOn) {
  playing_ = true;
  object().SetActive(true);
  // Looked up here as well, because Play can come before OnStart has run.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (animator) animator->Play(std::string(toOn ? ToggleOnState : ToggleOffState));
}

void ToggleButtonAnimation::OnToOnAnimationFinished() { Finished(true); }
void ToggleButtonAnimation::OnToOffAnimationFinished() { Finished(false); }

void ToggleButtonAnimation::Finished(bool state) {
  playing_ = false;
  // Reported before hiding, so subscribers run while this object is still active.
  OnToggleAnimationFinished.OnNext(state);
  object().SetActive(false);
}

void ToggleButtonAnimation::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.functionName == "OnToOnAnimationFinished") {
    OnToOnAnimationFinished();
  } else if (event.functionName == "OnToOffAnimationFinished") {
    OnToOffAnimationFinished();
  }
}

}  // namespace hv
