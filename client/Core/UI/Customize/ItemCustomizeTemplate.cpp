/*
 * Builds the item tab's objects in code. BuildItemTab puts the host on the window's panel and
 * calls Build, which makes the views under one root, has BuildHandle make the transform handle,
 * and adds the scope. Order matters: the scope looks for the views in the tree, so they must exist
 * before it, and the presenter it starts reads the host's preview camera, so that must be set
 * before Build.
 */
#include "Core/UI/Customize/ItemCustomizeTemplate.h"

#include "Core/UI/Customize/ItemCustomizeLifetimeScope.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/ItemTabWidgets.h"

#include "View/UI/DialogTemplates.h"

#include "engine/Physics/Collider.h"
#include "engine/UI/ScrollView.h"

namespace hv {

namespace {

// Makes one tool's selector with three child colliders, one to an axis. Reach sets the length and
// offset of the bars; rings have a fixed size and ignore it.
template <class Selector, class Axis>
void AddSelector(engine::SceneObject* handle, const char* name, float reach, bool ring) {
  auto* selectorObject = engine::SceneObject::Create(name, handle);
  selectorObject->SetLayer(ItemCustomizeTemplate::HandleLayer);
  selectorObject->AddComponent<Selector>();
  const char* axisNames[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    auto* axisObject = engine::SceneObject::Create(axisNames[i], selectorObject);
    // Set on the axis object itself, since it carries the collider that the handle's ray casts
    // must hit.
    axisObject->SetLayer(ItemCustomizeTemplate::HandleLayer);
    engine::Vector3 along{0, 0, 0};
    (i == 0 ? along.x : i == 1 ? along.y : along.z) = 1;
    // A bar along the axis; a ring about it lies around the axis, so its bar is across.
    engine::Vector3 size = ring ? engine::Vector3{0.06f, 0.06f, 0.06f} + (engine::Vector3::One() - along) * 0.1f
                                : engine::Vector3{0.04f, 0.04f, 0.04f} + along * (reach * 0.8f);
    // With a reach of 0.25 a bar is 0.04 + 0.2 = 0.24 long and centred at 0.15, so it runs from
    // 0.03 to 0.27 and leaves the origin free, where the three bars would otherwise overlap. A
    // ring's box sits on the origin, 0.06 thick along its axis and 0.16 across.
    axisObject->transform().SetLocalPosition(ring ? engine::Vector3{0, 0, 0} : along * (reach * 0.6f));
    auto* collider = axisObject->AddComponent<engine::BoxCollider>();
    collider->SetSize(size);
    auto* axis = axisObject->AddComponent<Axis>();
    // The loop index becomes the AxisType, so the order of axisNames, the along vector and the
    // enum's values must agree.
    axis->Setup(nullptr, nullptr, static_cast<ItemAxisBase::AxisType>(i));
  }
  // Each selector starts inactive, so a new handle shows no axes until one is switched on.
  selectorObject->SetActive(false);
}

}  // namespace

// The pointers returned in Built refer to objects in the tree under parent and do not keep them
// alive.
ItemCustomizeTemplate::Built ItemCustomizeTemplate::Build(engine::SceneObject* parent,
                                                          engine::RectTransform* viewerRect,
                                                          CustomizeItemTabHost* host) {
  Built built;
  auto* root = engine::SceneObject::Create<engine::RectTransform>("ItemTabContent", parent);
  auto* rt = engine::RectTransform::Of(root);
  // Anchors at the parent's corners with no size delta make the root fill the panel and follow its
  // size.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  built.root = root;

  // Bone markers over the viewer rect, beneath the controls.
  auto* markers = engine::SceneObject::Create<engine::RectTransform>("BoneMarkers", root);
  auto* markersRect = engine::RectTransform::Of(markers);
  markersRect->SetAnchors({0, 0}, {1, 1});
  markersRect->SetSizeDelta({0, 0});
  auto* markerFader = item_tab::Fader(markers, false);
  markers->AddComponent<BoneMarkerHandler>(BoneMarkerHandler::Parts{viewerRect, markerFader, false});

  // Tool bar.
  auto* bar = item_tab::Rect("ToolBar", root, {0, 290}, {600, 100});
  auto* barFader = item_tab::Fader(bar, false);
  auto* group = bar->AddComponent<engine::ToggleGroup>();
  // Lets the user tap the active tool to turn it off, which the view reports as None.
  group->SetAllowSwitchOff(true);
  ItemCustomizeView::Parts tools;
  tools.toolBarUIView = barFader;
  // The toggles stand 105 apart and are 90 wide, which leaves gaps of 15; the reset button is 135
  // from the last one, a gap of 45 that sets it apart from the group.
  tools.boneToggle = item_tab::ImageToggle("BoneToggle", bar, {-225, 0}, {90, 90}, group);
  tools.positionToggle = item_tab::ImageToggle("PositionToggle", bar, {-120, 0}, {90, 90}, group);
  tools.rotationToggle = item_tab::ImageToggle("RotationToggle", bar, {-15, 0}, {90, 90}, group);
  tools.scaleToggle = item_tab::ImageToggle("ScaleToggle", bar, {90, 0}, {90, 90}, group);
  tools.resetButton = item_tab::ImageButton("ResetButton", bar, {225, 0}, {90, 90});
  // Coloured as the dialogs' buttons; the app's art gives each its frame and icon.
  for (engine::Selectable* tool : std::initializer_list<engine::Selectable*>{
           tools.boneToggle, tools.positionToggle, tools.rotationToggle, tools.scaleToggle, tools.resetButton}) {
    if (auto* image = tool->owner()->GetComponent<engine::Image>()) image->SetColor(dialog_templates::kButtonColor);
  }
  // Agrees with the view's initial value, Bone. No notification is needed, as the view reads the
  // toggles itself in OnStart.
  tools.boneToggle->SetIsOnWithoutNotify(true);
  root->AddComponent<ItemCustomizeView>(tools);

  // Slot bar.
  item_tab::Rect("SlotBar", root, {0, 170}, {420, 130})->AddComponent<ItemSlotHandler>();

  // Item grid.
  auto* list = item_tab::Rect("ItemList", root, {0, -120}, {650, 440});
  auto* listGroup = list->AddComponent<engine::CanvasGroup>();
  auto* viewport = item_tab::Rect("Viewport", list, {0, 0}, {650, 440});
  auto* content = engine::SceneObject::Create<engine::RectTransform>("Content", viewport);
  auto* contentRect = engine::RectTransform::Of(content);
  // Anchored to the viewport's top edge with its pivot there, the content takes the viewport's
  // width and grows downwards from a height of 0.
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});
  auto* scroll = list->AddComponent<engine::ScrollView>();
  scroll->SetViewport(engine::RectTransform::Of(viewport));
  scroll->SetContent(contentRect);
  scroll->SetHorizontal(false);
  auto* recycler = list->AddComponent<engine::RecyclingListView>();
  list->AddComponent<ItemCellController>(ItemCellController::Parts{recycler, listGroup, 5});

  // Transform handle.
  built.handle = BuildHandle(root, viewerRect);

  // Last: it builds at once, on the finished tree.
  built.scope = root->AddComponent<ItemCustomizeLifetimeScope>(host);
  return built;
}

// The selectors are in place before ItemTransformHandle is added to their parent. A null
// viewerRect is passed on as it is.
ItemTransformHandle* ItemCustomizeTemplate::BuildHandle(engine::SceneObject* parent, engine::RectTransform* viewerRect) {
  auto* handleObject = engine::SceneObject::Create("ItemTransformHandle", parent);
  handleObject->SetLayer(HandleLayer);
  AddSelector<ItemPositionAxisSelector, ItemPositionAxis>(handleObject, "Position", 0.25f, false);
  AddSelector<ItemRotationAxisSelector, ItemRotationAxis>(handleObject, "Rotation", 0.25f, true);
  AddSelector<ItemScaleAxisSelector, ItemScaleAxis>(handleObject, "Scale", 0.25f, false);
  auto* handle = handleObject->AddComponent<ItemTransformHandle>();
  handle->SetViewerTransform(viewerRect);
  // The tab's presenter activates it through the model's flags; any other caller has to do so
  // itself. The scope must therefore be able to find it while inactive.
  handleObject->SetActive(false);
  return handle;
}

void BuildItemTab(const customize_dialog::TabParts& parts) {
  // With no panel there is nowhere to build, and the window goes without an item tab.
  if (!parts.panel) return;
  auto* host = parts.panel->AddComponent<CustomizeItemTabHost>();
  host->SetSwitchAvatarType(parts.switchAvatarType);
  engine::RectTransform* viewer = nullptr;
  if (parts.preview) {
    // Must come before Build, which starts the presenter that hands this camera to the markers and
    // the handle. Without a preview the tab is still built, with no camera set and a null viewer
    // rect.
    host->SetPreviewCamera(parts.preview->ViewCamera());
    viewer = engine::RectTransform::Of(parts.preview->owner());
  }
  auto built = ItemCustomizeTemplate::Build(parts.panel, viewer, host);
  // The preview stands still while the handle is dragged; both go with the dialog.
  if (parts.preview) parts.preview->SetItemTransformHandle(built.handle);
}

}  // namespace hv
