/*
 * Compares the first touch with its position in the previous frame while a swipe is on, and turns
 * the sample by the difference.
 */
#include "Core/UI/Customize/RotateItemView.h"

#include "engine/Input/Input.h"

namespace hv {

void RotateItemView::OnStart() {
  SetInitRotation();
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Reset(); }).AddTo(this);
}

void RotateItemView::SetInitRotation() {
  if (auto* sample = samplePivot_.Get()) initRotaion_ = sample->rotation();
}

void RotateItemView::Reset() {
  if (auto* sample = samplePivot_.Get()) sample->SetRotation(initRotaion_);
}

void RotateItemView::OnUpdate() {
  // Forgetting the last position makes the next swipe's first frame merely record the finger, so
  // the sample does not jump.
  if (!isSwiping_ || engine::Input::touchCount() == 0) {
    prevFingerPosition_ = NoFinger;
    return;
  }
  const engine::Vector2 f = engine::Input::GetTouch(0).position;
  engine::Transform* sample = samplePivot_.Get();
  if (prevFingerPosition_ != NoFinger && sample) {
    const engine::Vector3 e = sample->eulerDegrees();
    // A finger moving 40 pixels right at 0.5 lowers the y angle by 20 degrees.
    sample->SetEulerDegrees({e.x, e.y - (f.x - prevFingerPosition_.x) * sensitivity_, e.z});
  }
  prevFingerPosition_ = {f.x, f.y, 0};
}

}  // namespace hv
