/*
 * Lets the player place a tried-on item on the preview avatar. When the dialog shows, the
 * presenter reads the dialog's Param and points the bone markers, the drag relay and the transform
 * handle at the item's equip setting 0, then listens to the tool bar and the handle. Edits travel
 * as requests to the avatar's OnlinePlayerCustomize. Param must therefore be stored before the
 * dialog is shown, and shown_ holds the subscriptions of the current showing so that the next one
 * can replace them.
 */
#include "Core/Shops/Shop/ShopCustomizePresenter.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/UI/Customize/ItemCustomizeTemplate.h"
#include "Core/UI/Customize/ItemTabWidgets.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeTemplate.h"
#include "Core/Shops/Shop/ShopPreviewAvatar.h"
#include "View/UI/DialogTemplates.h"

namespace hv {

/* DIALOG */

void ShopCustomizeDialog::Show(Param param) {
  param_ = std::move(param);
  Dialog::Show();
}

void ShopCustomizeDialog::OnStart() {
  Dialog::OnStart();
  // Either button may be left out of a layout; both lead to the same handler.
  for (auto* b : {closeButton_.Get(), closeButtonP_.Get()}) {
    if (b != nullptr) b->onClick.AddListener([this] { OnCloseTapped(); });
  }
}

void ShopCustomizeDialog::OnCloseTapped() {
  // A tap outside the time the dialog shows does nothing, so it neither vibrates nor closes a
  // second time.
  if (!IsShowing()) return;
  if (vibration_) vibration_->Vibrate(VibrationType::Selection);
  Close();
}

/* GESTURES */

void ShopCustomizeRotateCharacterView::OnPointerEnter(engine::PointerEventData& e) {
  if (auto* m = master_.Get()) m->OnPointerEnter(e);
}

void ShopCustomizeRotateCharacterView::OnPointerExit(engine::PointerEventData& e) {
  if (auto* m = master_.Get()) m->OnPointerExit(e);
}

// While the handle is being dragged the view gets no drags; otherwise one gesture would move the
// item and turn the camera together.
void ShopCustomizeRotateCharacterView::OnDrag(engine::PointerEventData& e) {
  auto* handle = handle_.Get();
  if (handle != nullptr && handle->IsDragging()) return;
  if (auto* m = master_.Get()) m->OnDrag(e);
}

// Holding back the drag events is not enough, since the master also updates by itself. Its flag is
// renewed each frame and comes back as soon as the handle is let go.
void ShopCustomizeRotateCharacterView::OnUpdate() {
  auto* m = master_.Get();
  auto* handle = handle_.Get();
  if (m != nullptr && handle != nullptr) m->CanUpdate = !handle->IsDragging();
}

// The master belongs to the shop and can outlive this relay. Destroyed in the middle of a drag,
// the relay would otherwise leave it switched off.
void ShopCustomizeRotateCharacterView::OnDestroy() {
  if (auto* m = master_.Get()) m->CanUpdate = true;
  engine::Behaviour::OnDestroy();
}

/* PRESENTER */

std::optional<ItemTransformHandle::HandleType> ShopCustomizePresenter::HandleFor(ItemCustomizeView::ToggleType toggle) {
  using T = ItemCustomizeView::ToggleType;
  using H = ItemTransformHandle::HandleType;
  switch (toggle) {
    case T::None: return H::None;
    // No value means "leave the handle alone", which differs from None, a handle type that is
    // actually set.
    case T::Bone: return std::nullopt;
    case T::Position: return H::Position;
    case T::Rotation: return H::Rotation;
    case T::Scale: return H::Scale;
  }
  return std::nullopt;
}

// The dialog may already be on screen by now, so its state is checked as well as its event. OnShow
// can then run twice for one showing, which is why it must be repeatable.
void ShopCustomizePresenter::OnStart() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  dialog->OnShownAsObservable().Subscribe([this](Dialog*) { OnShow(); }).AddTo(this);
  // Shown in the frame it was loaded, before its components started.
  if (dialog->IsShowing() || dialog->IsAnimating()) OnShow();
}

void ShopCustomizePresenter::OnShow() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  const ShopCustomizeDialog::Param& p = dialog->CurrentParam();
  auto* customize = p.onlinePlayerCustomize.Get();
  auto* rotateMaster = p.shopRotateCharacterView.Get();
  // Everything below reads setting 0, so an item without settings, or a missing avatar, gets no
  // tools at all.
  if (customize == nullptr || !p.itemEquipData || p.itemEquipData->equipSettings.empty()) return;
  const ItemEquipData::EquipSetting& s = p.itemEquipData->equipSettings[0];
  engine::Transform* model = customize->GetItemTransform(p.itemEquipData->address);
  engine::Camera* viewCamera = rotateMaster != nullptr ? rotateMaster->ViewCamera() : nullptr;
  if (auto* markers = boneMarkers_.Get()) {
    // Try-on mode: the markers start on the bone of setting 0 and move only this item.
    markers->SetTryingOnItem(p.itemEquipData);
    markers->Setup(customize->Animator(), customize, viewCamera);
  }
  if (auto* rotate = rotate_.Get()) rotate->Setup(rotateMaster);
  if (auto* handle = handle_.Get()) {
    // Without a rotate view there is no camera to give, and the handle keeps the one it has.
    if (viewCamera != nullptr) handle->SetViewerCamera(viewCamera);
    handle->SetTarget(model);
    handle->SetPositionSettings(s.defaultPosition);
    // The scale limits come from the item's own setting, so they have to be given again for each
    // item shown.
    handle->SetItemScaleSettings(s.defaultScale, s.MinScale(), s.MaxScale());
  }
  if (rotateMaster != nullptr) rotateMaster->ResetCameraPosition();
  // Drops the handlers of an earlier run before adding new ones; without this a single tap on
  // reset would start two resets.
  shown_.Clear();
  if (auto* toolBar = toolBar_.Get()) {
    toolBar->OnToggleChanged().Subscribe([this](ItemCustomizeView::ToggleType t) { OnToggleChanged(t); }).AddTo(shown_);
    toolBar->OnResetButtonClicked().Subscribe([this](engine::Unit) { ResetItemTransform().Forget(); }).AddTo(shown_);
  }
  if (auto* handle = handle_.Get()) {
    // The handler looks the dialog up through a Ref and reads its Param when the event comes, so
    // it works on the item shown at that moment and does nothing once the dialog is gone.
    engine::Ref<ShopCustomizeDialog> dialogRef(dialog);
    handle->OnUpdateTransform()
        .Subscribe([dialogRef](engine::Transform* t) {
          auto* d = dialogRef.Get();
          auto* c = d ? d->CurrentParam().onlinePlayerCustomize.Get() : nullptr;
          if (c != nullptr && t != nullptr) c->RequestChangeTransform(d->CurrentParam().itemEquipData, *t, 0);
        })
        .AddTo(shown_);
  }
}

// Going from Bone to Position hides the markers and gives the handle its Position type. Going back
// to Bone shows the markers and leaves the handle's type unchanged.
void ShopCustomizePresenter::OnToggleChanged(ItemCustomizeView::ToggleType toggle) {
  if (auto* markers = boneMarkers_.Get()) markers->SetVisible(toggle == ItemCustomizeView::ToggleType::Bone);
  if (auto handle = HandleFor(toggle); handle && handle_) handle_->SetHandleType(*handle);
}

engine::Task<void> ShopCustomizePresenter::ResetItemTransform() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) co_return;
  // A copy, not a reference: the dialog can be shown with another item during the wait below, and
  // the reset must finish on the item it began with.
  const ShopCustomizeDialog::Param p = dialog->CurrentParam();
  if (!p.itemEquipData || p.itemEquipData->equipSettings.empty()) co_return;
  const auto parts = PlayerAvatarAddress::GetAvatarAddressData(p.itemEquipData->address);
  auto loading = masterData_->LoadMasterDataByCollectionInfoAsync(
      parts.CollectionId.value_or(std::string()), DestroyToken());
  const std::shared_ptr<AvatarMasterData> master = co_await loading;
  // Nothing may be touched after the wait if the master data did not load or this component was
  // destroyed meanwhile. The avatar is looked up only after this, since it can vanish too.
  if (!master || DestroyToken().IsCancellationRequested()) co_return;
  auto* customize = p.onlinePlayerCustomize.Get();
  if (customize == nullptr) co_return;
  if (const ItemData* item = master->GetItemData(parts.customId.value_or(std::string()));
      item != nullptr && !item->attach_settings.empty()) {
    // The bone goes first, because the local position, rotation and scale set below are relative
    // to what the item hangs on. An item with no attach settings keeps its bone and only has its
    // transform reset.
    customize->RequestChangeTargetBone(p.itemEquipData, item->attach_settings[0].Bone(), 0);
  }
  const ItemEquipData::EquipSetting& s = p.itemEquipData->equipSettings[0];
  if (engine::Transform* model = customize->GetItemTransform(p.itemEquipData->address)) {
    model->SetLocalPosition(s.defaultPosition);
    model->SetLocalRotation(s.defaultRotation);
    model->SetLocalScale(s.defaultScale);
    // Sent last, as the request takes its values from the model, which must already hold the
    // defaults.
    customize->RequestChangeTransform(p.itemEquipData, *model, 0);
  }
}

/* TEMPLATE */

engine::SceneObject* BuildShopCustomizeDialog(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShopCustomizeDialog>(parent, "ShopCustomizeDialog", [](ShopCustomizeDialog& d, engine::SceneObject& body) {
    // Over the shop's preview panel: the shop's own image is switched off meanwhile.
    Rect(&body).SetSizeDelta({640, 860});
    Rect(&body).SetAnchoredPosition({-540, -60});
    // Alpha 0 keeps the body from covering the shop behind it.
    body.GetComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 0.f});
    auto* viewer = MakeRect("PreviewImage", &body);
    Rect(viewer).SetSizeDelta({560, 560});
    Rect(viewer).SetAnchoredPosition({0, 100});
    viewer->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    auto* rotate = viewer->AddComponent<ShopCustomizeRotateCharacterView>();
    d.SetPreviewPicture(ShopPreviewAvatar::MakePicture(engine::RectTransform::Of(viewer)));
    // The bone markers over the preview, under the tool bar and the handles; the shown
    // event's toggle fades them in.
    auto* markers = MakeRect("BoneMarkers", &body);
    Stretch(markers);
    auto* boneMarkers = markers->AddComponent<BoneMarkerHandler>(
        BoneMarkerHandler::Parts{engine::RectTransform::Of(viewer), item_tab::Fader(markers, false), true});
    auto* bar = item_tab::Rect("ToolBar", &body, {0, -300}, {600, 100});
    auto* barFader = item_tab::Fader(bar, true);
    auto* group = bar->AddComponent<engine::ToggleGroup>();
    // Lets the player switch off the active tool, which leaves no toggle on: the None case of
    // HandleFor.
    group->SetAllowSwitchOff(true);
    ItemCustomizeView::Parts tools;
    tools.toolBarUIView = barFader;
    tools.boneToggle = item_tab::ImageToggle("BoneToggle", bar, {-225, 0}, {90, 90}, group);
    tools.positionToggle = item_tab::ImageToggle("PositionToggle", bar, {-120, 0}, {90, 90}, group);
    tools.rotationToggle = item_tab::ImageToggle("RotationToggle", bar, {-15, 0}, {90, 90}, group);
    tools.scaleToggle = item_tab::ImageToggle("ScaleToggle", bar, {90, 0}, {90, 90}, group);
    tools.resetButton = item_tab::ImageButton("ResetButton", bar, {225, 0}, {90, 90});
    // Bone is the tool selected at first. It is set without an event because the presenter that
    // would handle one does not exist yet.
    tools.boneToggle->SetIsOnWithoutNotify(true);
    auto* toolBar = d.object().AddComponent<ItemCustomizeView>(tools);
    auto* handle = ItemCustomizeTemplate::BuildHandle(&d.object(), engine::RectTransform::Of(viewer));
    // The viewer was made before the handle, so the relay gets it only here; it needs it to know
    // when to hold drags back.
    rotate->SetHandle(handle);
    auto* close = MakeButton("CloseButton", &body, {260, 390});
    Rect(&close->object()).SetSizeDelta({72, 72});
    auto* closeP = MakeButton("CloseButtonP", &body, {0, -390});
    d.SetCloseButtons(close, closeP);
    d.object().AddComponent<ShopCustomizePresenter>()->SetParts(toolBar, &d, boneMarkers, handle, rotate);
    d.object().AddComponent<ShopCustomizeLifetimeScope>();  // last: injects the presenter
  });
}

}  // namespace hv
