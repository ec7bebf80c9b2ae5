#include "Core/UI/Voxel/CubeRotateCharacterView.h"

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void CubeRotateCharacterView::SetPlayer(engine::Transform* playerTransform, PlayerCustomize* playerCustomize) {
  playerTransform_ = playerTransform;
  playerCustomize_ = playerCustomize;
}

void CubeRotateCharacterView::StartStep() {
  if (auto* player = playerTransform_.Get()) player->SetPosition(playerPosition);
  RotateCharacterViewBase::StartStep();
}

void CubeRotateCharacterView::FrameStep() {
  if (!CanUpdate) return;
  if (auto* player = playerTransform_.Get()) {
    const engine::Transform* parent = player->parent();
    const engine::Vector3 s = parent ? parent->worldScale() : engine::Vector3::One();
    player->SetLocalScale({s.x != 0.f ? 1.f / s.x : 1.f, s.y != 0.f ? 1.f / s.y : 1.f, s.z != 0.f ? 1.f / s.z : 1.f});
  }
  RotateCharacterViewBase::FrameStep();
}

void CubeRotateCharacterView::SetCameraPivotTransform() {
  if (IsCharacter) {
    RotateCharacterViewBase::SetCameraPivotTransform();
    return;
  }
  auto* pivot = cameraPivot_.Get();
  if (!pivot) return;
  pivot->SetLocalPosition(kCubePivot);
  pivot->SetLocalRotation(engine::Quaternion::Identity());
  pivot->SetLocalScale(engine::Vector3::One());
}

}  // namespace hv
