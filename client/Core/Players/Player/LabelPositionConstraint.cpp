/*
 * Moves the label toward its source's position plus the offset, by the weight's share of the
 * distance.
 */
#include "Core/Players/Player/LabelPositionConstraint.h"

namespace hv {

void LabelPositionConstraint::SetSource(engine::Transform* source, float weight) {
  source_ = engine::Ref<engine::Transform>(source);
  weight_ = weight;
}

void LabelPositionConstraint::Apply() {
  engine::Transform* source = source_.Get();
  if (!constraintActive_ || !source) return;
  const engine::Vector3 goal = source->position() + translationOffset_;
  const engine::Vector3 from = transform().position();
  // At weight 0.5, from 0 toward 4 gives 2, then 3.
  transform().SetPosition(from + (goal - from) * weight_);
}

}  // namespace hv
