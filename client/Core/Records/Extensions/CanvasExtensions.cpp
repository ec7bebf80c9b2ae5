#include "Core/Records/Extensions/CanvasExtensions.h"

#include "Core/Records/Extensions/SceneObjectExtensions.h"

namespace hv {

engine::Canvas* CanvasExtensions::FindRootCanvas() {
  engine::SceneObject* root = SceneObjectExtensions::FindUIRoot();
  if (root == nullptr) return nullptr;
  return root->GetComponentInChildren<engine::Canvas>();
}

}  // namespace hv
