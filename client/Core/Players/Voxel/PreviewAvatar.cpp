#include "Core/Players/Voxel/PreviewAvatar.h"

#include "engine/Animation/Animator.h"

namespace hv {

OnlinePlayerAvatar* BuildPreviewAvatar(engine::SceneObject* parent, const std::string& name) {
  // Inactive while it is put together: the avatar makes its customiser when it wakes.
  auto* root = engine::SceneObject::Create(name, parent);
  root->SetActive(false);
  auto* pivot = engine::SceneObject::Create(OnlinePlayerAvatar::kPivotName, root);
  pivot->AddComponent<engine::Animator>();
  auto* avatar = root->AddComponent<OnlinePlayerAvatar>();
  root->SetActive(true);
  return avatar;
}

}  // namespace hv
