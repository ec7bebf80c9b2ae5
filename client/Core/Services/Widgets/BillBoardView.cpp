/*
 * Takes the main camera's transform once at start and turns towards it in the late update.
 */
#include "Core/Services/Widgets/BillBoardView.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

namespace hv {

void BillBoardView::OnStart() {
  if (engine::Camera* camera = engine::Camera::main()) cameraTransform_ = &camera->transform();
}

void BillBoardView::OnLateUpdate() {
  engine::Transform* camera = cameraTransform_.Get();
  if (!camera) return;
  engine::Vector3 target = camera->position();
  // Aiming at the camera's x and z but at the object's own height keeps the look direction level,
  // so the object never tilts.
  target.y = transform().position().y;
  transform().LookAt(target, engine::Vector3::Up());
}

}  // namespace hv
