#include "Core/Records/Extensions/SceneObjectExtensions.h"

#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"

#include <vector>

namespace hv {

engine::SceneObject* SceneObjectExtensions::FindUIRoot() {
  engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
  if (scene == nullptr) return nullptr;
  for (engine::SceneObject* root : scene->GetRootGameObjects()) {
    if (root->name() == UIRootName) return root;
  }
  return nullptr;
}

void SceneObjectExtensions::SetLayerAllChildren(engine::SceneObject& self, int layer) {
  // A loop, not a recursion: a worn model's depth is the importer's cap, not the stack's.
  std::vector<engine::SceneObject*> pending{&self};
  while (!pending.empty()) {
    engine::SceneObject* object = pending.back();
    pending.pop_back();
    object->SetLayer(layer);
    for (const auto& child : object->children()) pending.push_back(child.get());
  }
}

void SceneObjectExtensions::SetLayer(engine::SceneObject& self, std::string_view layerName) {
  self.SetLayer(engine::Layers::NameToLayer(layerName));
}

std::string SceneObjectExtensions::GetLayerName(const engine::SceneObject& self) {
  return engine::Layers::LayerToName(self.layer());
}

void SceneObjectExtensions::DestroySelf(engine::SceneObject& self) { engine::Destroy(&self); }

}  // namespace hv
