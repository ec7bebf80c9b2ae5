#pragma once
// ItemCustomizeTemplate: builds the item tab's object tree under the customise
// window's item panel: tool bar, slot bar, bone markers over the viewer rect, the
// item grid and the transform handle, then its scope (last, so it builds at once).
//
//   auto tab = hv::ItemCustomizeTemplate::Build(itemPanel, viewerRect);
//   tab.scope;                           // ItemCustomizeLifetimeScope, built
//
// The window must already hold its CustomizeItemTabHost, and the scene the local
// avatar. Main thread only.

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

namespace hv {

class ItemCustomizeLifetimeScope;
class ItemTransformHandle;

class ItemCustomizeTemplate {
 public:
  // The layer of the handle's axis colliders, which its ray casts are limited to.
  static constexpr int HandleLayer = 30;

  struct Built {
    engine::SceneObject* root = nullptr;
    ItemTransformHandle* handle = nullptr;
    ItemCustomizeLifetimeScope* scope = nullptr;
  };
  static Built Build(engine::SceneObject* parent, engine::RectTransform* viewerRect);
};

}  // namespace hv
