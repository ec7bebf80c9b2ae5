#include "Core/UI/PlayerID/LabelBillboard.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

namespace hv {

void LabelBillboard::Face() {
  // Found again when the main camera changes or goes.
  if (!camera_ || !camera_->IsActiveAndEnabled()) camera_ = engine::Ref<engine::Camera>(engine::Camera::main());
  if (engine::Camera* camera = camera_.Get()) transform().SetRotation(camera->transform().rotation());
}

}  // namespace hv
