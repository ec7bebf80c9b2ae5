/*
 * Draws a line from the player to a target as two points: the first stays at the local origin, the
 * second is set at the current distance along local z, and the object's rotation aims that axis.
 */
#include "Core/Services/Widgets/GuidArrowView.h"

#include "engine/Math/Quaternion.h"

namespace hv {

void GuidArrowView::OnStart() {
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, engine::Vector3::Zero());
}

void GuidArrowView::SetEnable(bool isActive) {
  if (lineRenderer) lineRenderer->SetEnabled(isActive);
}

void GuidArrowView::SetPositions(const engine::Transform* playerTransform, const engine::Transform* endPosition) {
  SetEnable(true);
  if (!playerTransform || !endPosition || !lineRenderer) {
    SetEnable(false);
    return;
  }
  const engine::Vector3 from = playerTransform->position();
  const engine::Vector3 to = endPosition->position();
  const float distance = engine::Vector3::Distance(from, to);
  if (distance < 0.0001f) {
    SetEnable(false);
    return;
  }
  // SetPositions may be called before OnStart has sized the line.
  if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
  // Along the line's local z, rising 0.1 at the far end.
  lineRenderer->SetPosition(1, {0.f, 0.1f, distance});
  const engine::Vector3 direction = to - from;
  if (direction.squaredLength() < 1e-8f) {
    SetEnable(false);
    return;
  }
  // The rotation set below is relative to the parent, the player, so the world direction is first
  // brought into the player's space.
  const engine::Vector3 localDirection = playerTransform->InverseTransformDirection(direction);
  if (localDirection.squaredLength() < 1e-8f) {
    SetEnable(false);
    return;
  }
  transform().SetLocalRotation(engine::Quaternion::LookRotation(localDirection, engine::Vector3::Up()));
}

}  // namespace hv
