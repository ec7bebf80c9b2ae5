#pragma once
// RotateGimmick: turns a node about one of its axes, a full turn per 360 / Speed
// seconds, in phase on every client, on a named switch or from a character's touch.

#include "Core/Data/Area/ExtraOptions.h"

#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"

#include <string>
#include <string_view>

namespace hv {

class RotateGimmick : public engine::Behaviour {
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

  void Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);

 protected:
  ExtraOptions::Axis::AxisType axis_ = ExtraOptions::Axis::AxisType::None;
  engine::Vector3 defaultLocalEulerAngles_;
  engine::Vector3 defaultLocalPosition_;
  bool loop_ = false;
  bool onTouch_ = false;
};

}  // namespace hv
