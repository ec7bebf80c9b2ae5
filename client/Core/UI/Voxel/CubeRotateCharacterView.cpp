/*
 * Places the preview camera's pivot: characters use the shop view's placement, cubes a fixed local
 * point with rotation and scale reset.
 */
#include "Core/UI/Voxel/CubeRotateCharacterView.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void CubeRotateCharacterView::SetCameraPivotTransform() {
  if (IsCharacter) {
    ShopRotateCharacterView::SetCameraPivotTransform();
    return;
  }
  auto* pivot = cameraPivot_.Get();
  if (!pivot) return;
  pivot->SetLocalPosition(kCubePivot);
  pivot->SetLocalRotation(engine::Quaternion::Identity());
  pivot->SetLocalScale(engine::Vector3::One());
}

}  // namespace hv
