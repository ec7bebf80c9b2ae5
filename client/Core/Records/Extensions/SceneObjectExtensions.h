#pragma once
// SceneObjectExtensions: the UI root of the active scene and layer handling of
// objects and their descendants.

#include "engine/Scene/SceneObject.h"

#include <string>
#include <string_view>

namespace hv {

class SceneObjectExtensions {
 public:
  static constexpr std::string_view UIRootName = "UI";

  // The first root object of the active scene named exactly "UI"; none without one.
  static engine::SceneObject* FindUIRoot();
  // The object first, then every descendant, child by child.
  static void SetLayerAllChildren(engine::SceneObject& self, int layer);
  // An unknown name sets layer -1, as the engine's look-up answers it.
  static void SetLayer(engine::SceneObject& self, std::string_view layerName);
  static std::string GetLayerName(const engine::SceneObject& self);
  // Takes effect at the end of the frame.
  static void DestroySelf(engine::SceneObject& self);
};

}  // namespace hv
