#pragma once
// RotateItemView: turns an item sample about the vertical by a horizontal swipe over
// its area (0.5 degrees a pixel unless set), and puts it back as it started when its
// close button is tapped. The area's pointer down and up call OnPointerDown/Up.
//
//   auto* rotate = area->AddComponent<hv::RotateItemView>(closeButton, &sample->transform());
//
// Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Button.h"

namespace hv {

class RotateItemView : public engine::Behaviour {
 public:
  RotateItemView(engine::Button* closeButton, engine::Transform* samplePivot, float sensitivity = 0.5f)
      : closeButton_(closeButton), samplePivot_(samplePivot), sensitivity_(sensitivity) {}

  void SetInitRotation();
  void Reset();
  void OnPointerDown() { isSwiping_ = true; }
  void OnPointerUp() { isSwiping_ = false; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // No finger position (z = 0) ever equals it.
  static constexpr engine::Vector3 NoFinger{0, 0, -1};

  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Transform> samplePivot_;
  bool isSwiping_ = false;
  float sensitivity_ = 0.5f;
  engine::Vector3 prevFingerPosition_ = NoFinger;
  engine::Quaternion initRotaion_ = engine::Quaternion::Identity();
};

}  // namespace hv
