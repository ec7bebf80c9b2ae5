#pragma once
// RotateGimmick: turns a node about one of its local axes, a full turn per
// 360 / Speed seconds, through its kinematic body; in phase on every client by the
// wall clock, or resting until a character touches it (OnTouch).
//
// Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class RigidBody;
}

namespace hv {

class RotateGimmick : public SwitchGimmickBase, public IMovingPlatformGimmick, public ICopyableGimmick {
 public:
  RotateGimmick() = default;
  RotateGimmick(const RotateGimmick& other);
  HV_CLONEABLE(RotateGimmick)

  /* SETTINGS (the importer's) */
  std::string Axis() const { return ExtraOptions::Axis::ToString(axis_); }
  void SetAxis(std::string_view axisText) { axis_ = ExtraOptions::Axis::ToEnum(axisText); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool OnTouch() const { return onTouch_; }
  void SetOnTouch(bool onTouch) { onTouch_ = onTouch; }
  // Speed (degrees per second; 0 or less: no turn), Delay, Tag, the condition and
  // the stop behaviour come from the switch base.

  /* LIFECYCLE */
  void Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);
  void Init(bool isAreaImportCompleted) override;
  void CopyFrom(const ICopyableGimmick& source) override;

  /* MOTION */
  void SetupAnimation() override;
  void SetupOffAnimation() override;
  bool IsSetUp() const { return setUp_; }

 protected:
  void ProcessEnterAction(ICharacterActor& actor) override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  engine::Task<void> SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete);

  ExtraOptions::Axis::AxisType axis_ = ExtraOptions::Axis::AxisType::None;
  engine::Ref<engine::RigidBody> rb_;
  engine::Vector3 defaultLocalEulerAngles_;
  engine::Vector3 defaultLocalPosition_;
  bool loop_ = false;
  bool onTouch_ = false;
  bool setUp_ = false;
};

}  // namespace hv
