#pragma once
// ItemCustomizeTemplate: builds the item tab's object tree under the customise
// window's item panel: tool bar, slot bar, bone markers over the viewer rect, the
// item grid and the transform handle, then its scope (last, so it builds at once).
//
//   auto tab = hv::ItemCustomizeTemplate::Build(itemPanel, viewerRect, host);
//   tab.scope;                           // ItemCustomizeLifetimeScope (built once active)
//
// The scene must hold the local avatar when the tab wakes. Main thread only.

#include "Core/UI/Customize/CustomizeDialogTemplate.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

namespace hv {

class CustomizeItemTabHost;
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
  static Built Build(engine::SceneObject* parent, engine::RectTransform* viewerRect, CustomizeItemTabHost* host);
  // The transform handle alone (inactive until it has a target), for other placements
  // of an item on a preview (the shop's).
  static ItemTransformHandle* BuildHandle(engine::SceneObject* parent, engine::RectTransform* viewerRect);
};

// The customise window's item tab builder (customize_dialog::Tabs::item): the tab in
// its panel over the window's preview, answering to the window's tab switcher.
void BuildItemTab(const customize_dialog::TabParts& parts);

}  // namespace hv
