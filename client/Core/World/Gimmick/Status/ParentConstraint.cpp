/*
 * Places the object at the source's pose combined with two stored offsets. Each of three engine
 * callbacks compares the update type with its own value, so a given type moves the object from one
 * of them, and all end in UpdatePositionAndRotation. The setters keep the previous offset when a
 * new one has a NaN or infinite component.
 */
#include "Core/World/Gimmick/Status/ParentConstraint.h"

#include "engine/Core/Debug.h"

#include <cmath>

namespace hv {

namespace {
bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void ParentConstraint::SetTranslationOffset(engine::Vector3 offset) {
  if (!IsFinite(offset)) {
    engine::Debug::LogWarning("ParentConstraint on {}: non-finite position offset refused", name());
    return;
  }
  positionOffset_ = offset;
}

void ParentConstraint::SetRotationOffset(engine::Quaternion offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z) || !std::isfinite(offset.w)) {
    engine::Debug::LogWarning("ParentConstraint on {}: non-finite rotation offset refused", name());
    return;
  }
  rotationOffset_ = offset;
}

void ParentConstraint::OnUpdate() {
  if (updateType_ == UpdateType::PerFrame) UpdatePositionAndRotation();
}

void ParentConstraint::OnLateUpdate() {
  if (updateType_ == UpdateType::AfterFrame) UpdatePositionAndRotation();
}

void ParentConstraint::OnFixedStep() {
  if (updateType_ == UpdateType::PhysicsStep) UpdatePositionAndRotation();
}

void ParentConstraint::UpdatePositionAndRotation() {
  engine::Transform* source = sourceTransform_.Get();
  if (!source) return;
  const engine::Quaternion sourceRotation = source->rotation();
  // The source's rotation turns the position offset, but its scale does not enter: a 1 unit offset
  // stays 1 unit from a source of any size.
  transform().SetPositionAndRotation(source->position() + sourceRotation * positionOffset_,
                                     sourceRotation * rotationOffset_);
}

}  // namespace hv
