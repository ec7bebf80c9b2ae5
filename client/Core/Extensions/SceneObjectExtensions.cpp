/*
 * Helpers over the engine's scene objects for finding the UI root, changing layers and destroying.
 */
#include "Core/Extensions/SceneObjectExtensions.h"

#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

// Looks only at the active scene's top-level objects and takes the first with the exact name; null
// means no active scene or no match.
engine::SceneObject* SceneObjectExtensions::FindUIRoot() {
  engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
  if (scene == nullptr) return nullptr;
  for (engine::SceneObject* root : scene->GetRootGameObjects()) {
    if (root->name() == UIRootName) return root;
  }
  return nullptr;
}

// Recurses through the whole subtree, so grandchildren change too, and overwrites any layer a
// descendant had of its own.
void SceneObjectExtensions::SetLayerAllChildren(engine::SceneObject& self, int layer) {
  self.SetLayer(layer);
  for (const auto& child : self.children()) SetLayerAllChildren(*child, layer);
}

void SceneObjectExtensions::SetLayer(engine::SceneObject& self, std::string_view layerName) {
  self.SetLayer(engine::Layers::NameToLayer(layerName));
}

std::string SceneObjectExtensions::GetLayerName(const engine::SceneObject& self) {
  return engine::Layers::LayerToName(self.layer());
}

void SceneObjectExtensions::DestroySelf(engine::SceneObject& self) { engine::Destroy(&self); }

}  // namespace hv
