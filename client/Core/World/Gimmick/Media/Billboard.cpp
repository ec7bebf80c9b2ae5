#include "Core/World/Gimmick/Media/Billboard.h"

#include "engine/Math/Quaternion.h"
#include "engine/Render/Camera.h"

namespace hv {

void Billboard::OnStart() {
  if (engine::Camera* camera = engine::Camera::main()) cameraTransform_ = &camera->transform();
}

void Billboard::OnUpdate() {
  // A camera made after the node started is picked up once it exists.
  if (!cameraTransform_.Get()) OnStart();
  const engine::Transform* camera = cameraTransform_.Get();
  if (!camera) return;
  engine::Transform& self = transform();
  const engine::Vector3 position = self.position();
  engine::Vector3 target = camera->position();
  target.y = position.y;
  const engine::Vector3 forward = target - position;
  if (forward.squaredLength() < 1e-10f) return;
  self.SetRotation(engine::Quaternion::LookRotation(forward));
}

}  // namespace hv
