#pragma once
// TutorialFingerView: an endless tap demonstration: a finger that presses, with
// two ripple circles, 1.7 s a loop. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/UI/Image.h"

#include <memory>

namespace hv {

class TutorialFingerView : public engine::Behaviour {
 public:
  static constexpr float SpreadDuration = 0.1f;
  static constexpr float FadeDuration = 0.5f;

  TutorialFingerView() = default;
  TutorialFingerView(const TutorialFingerView& other)
      : Behaviour(other),
        beforeFinger(other.beforeFinger),
        afterFinger(other.afterFinger),
        tapCircleImage01(other.tapCircleImage01),
        tapCircleImage02(other.tapCircleImage02) {}
  HV_CLONEABLE(TutorialFingerView)

  engine::Ref<engine::SceneObject> beforeFinger;  // lifted
  engine::Ref<engine::SceneObject> afterFinger;   // pressed
  engine::Ref<engine::Image> tapCircleImage01;
  engine::Ref<engine::Image> tapCircleImage02;

 protected:
  void OnStart() override;
  // Back to the first step whenever the view is shown again.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetPressed(bool pressed);
  std::shared_ptr<engine::TweenSequence> tapAnimationTween;
};

}  // namespace hv
