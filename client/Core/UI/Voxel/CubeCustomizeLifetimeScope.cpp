/*
 * Builds the cube tools in a customise window's tab: a root with tool bar and handle, a click
 * observer on the preview, then the scope that joins them. The view and handle sit under the root
 * because the scope searches there.
 */
#include "Core/UI/Voxel/CubeCustomizeLifetimeScope.h"

#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/UI/Customize/CustomizeDialogTemplate.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/ItemCustomizeTemplate.h"
#include "Core/UI/Customize/ItemTabWidgets.h"

#include "engine/UI/Toggle.h"

namespace hv {

void BuildCubeCustomize(const customize_dialog::TabParts& parts) {
  if (!parts.panel || !parts.preview) return;
  auto* root = engine::SceneObject::Create<engine::RectTransform>("CubeCustomize", parts.panel);
  auto* rect = engine::RectTransform::Of(root);
  // Corner-to-corner anchors with no size delta make the root fill the panel and follow its size.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});

  // The tools, shown while a voxel is chosen; the bone tool stays as the item tab has it.
  auto* bar = item_tab::Rect("CubeToolBar", root, {0, 290}, {600, 100});
  auto* fader = item_tab::Fader(bar, false);
  auto* group = bar->AddComponent<engine::ToggleGroup>();
  // Lets the chosen tool be tapped off again, leaving none of the three on.
  group->SetAllowSwitchOff(true);
  ItemCustomizeView::Parts tools;
  tools.toolBarUIView = fader;
  tools.positionToggle = item_tab::ImageToggle("CubePositionToggle", bar, {-120, 0}, {90, 90}, group);
  tools.rotationToggle = item_tab::ImageToggle("CubeRotationToggle", bar, {-15, 0}, {90, 90}, group);
  tools.scaleToggle = item_tab::ImageToggle("CubeScaleToggle", bar, {90, 0}, {90, 90}, group);
  root->AddComponent<ItemCustomizeView>(tools);

  engine::RectTransform* viewer = engine::RectTransform::Of(parts.preview->owner());
  ItemTransformHandle* handle = ItemCustomizeTemplate::BuildHandle(root, viewer);
  handle->owner()->SetName("CubeTransformHandle");  // the item tab's handle keeps its name
  handle->SetViewerCamera(parts.preview->ViewCamera());

  // This sits on the preview's object, outside the root, so the scope cannot find it below itself
  // and gets it through its constructor.
  auto* observer = parts.preview->owner()->AddComponent<CharacterCubeClickObserver>();
  // One bit per layer: layers 8 and 9, say, would give 256 | 512 = 768. Colliders on other layers
  // do not stop the ray.
  observer->SetParts(parts.preview->ViewCamera(), viewer,
                     (1 << AvatarLayers::kLocalCubeLayer) | (1 << AvatarLayers::kOnlineCubeLayer));

  // Last: it builds at once, on the finished tree.
  root->AddComponent<CubeCustomizeLifetimeScope>(observer);
}

}  // namespace hv
