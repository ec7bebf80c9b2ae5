/*
 * Start wires the repository, slot bar, tool bar, handle and host together. Changes of equipment,
 * skin or chosen slot all end in OnUpdateItemSlot, which reads the slot again and points the tool
 * bar and handle at its item. Two flags in the model, one from the host's tab events and one from
 * the slot, decide together whether the handle's object is active. Drags and the reset button go
 * the other way, as requests to LocalPlayerCustomize. Dispose ends the subscriptions and cancels a
 * reset still loading.
 */
#include "Core/UI/Customize/ItemCustomizePresenter.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

using Flag = ItemTransformHandleActivateFlag;
using ToggleType = ItemCustomizeView::ToggleType;
using HandleType = ItemTransformHandle::HandleType;

ItemCustomizePresenter::ItemCustomizePresenter(AvatarRepository* avatars, AvatarMasterDataService* masterData,
                                               ItemCustomizeModel* model, ItemCustomizeView* view,
                                               ItemSlotHandler* itemSlotHandler, BoneMarkerHandler* boneMarkerHandler,
                                               ItemTransformHandle* itemTransformHandle,
                                               LocalPlayerCustomize* localPlayerCustomize, ICustomizeItemTabHost* host)
    : avatars_(avatars),
      masterData_(masterData),
      model_(model),
      view_(view),
      itemSlotHandler_(itemSlotHandler),
      boneMarkerHandler_(boneMarkerHandler),
      itemTransformHandle_(itemTransformHandle),
      localPlayerCustomize_(localPlayerCustomize),
      host_(host) {}

// Reads as slot 0 once the slot bar is gone, so a result of 0 does not prove that a slot was
// chosen.
int ItemCustomizePresenter::Slot() const { return itemSlotHandler_ ? itemSlotHandler_->SelectedSlotNumber() : 0; }

void ItemCustomizePresenter::Start() {
  LocalPlayerCustomize* customize = localPlayerCustomize_.Get();
  // The markers and the handle get the camera before the subscriptions below, whose handlers may
  // show or retarget them.
  if (auto* markers = boneMarkerHandler_.Get()) {
    markers->Setup(customize ? customize->Animator() : nullptr, customize, host_->PreviewCamera());
  }
  if (auto* handle = itemTransformHandle_.Get()) handle->SetViewerCamera(host_->PreviewCamera());

  auto* repository = avatars_;
  repository->OnEquipItem().Subscribe([this](const AvatarRepository::EquipEvent&) { OnUpdateItemSlot(); })
      .AddTo(disposables_);
  repository->OnRemoveItem().Subscribe([this](const std::shared_ptr<ItemEquipData>&) { OnUpdateItemSlot(); })
      .AddTo(disposables_);
  repository->OnSwapItemSlot().Subscribe([this](std::pair<int, int>) { OnUpdateItemSlot(); }).AddTo(disposables_);
  if (customize) {
    // The slot update runs on this event as well as on the equip event, so the handle's target is
    // looked up again after the skin has been updated.
    customize->OnUpdateSkinAfterItemEquip().Subscribe([this](engine::Unit) { OnUpdateItemSlot(); }).AddTo(disposables_);
  }
  if (auto* slots = itemSlotHandler_.Get()) {
    slots->SelectedSlotNumberObservable().Subscribe([this](int) { OnUpdateItemSlot(); }).AddTo(disposables_);
  }
  if (auto* handle = itemTransformHandle_.Get()) {
    handle->OnUpdateTransform()
        .Subscribe([this](engine::Transform* item) { OnUpdateTransform(item, Slot()); })
        .AddTo(disposables_);
  }
  if (auto* view = view_.Get()) {
    view->OnToggleChanged().Subscribe([this](ToggleType tool) { OnToggleChanged(tool); }).AddTo(disposables_);
    view->OnResetButtonClicked()
        .Subscribe([this](engine::Unit) {
          // Slot and token are read at the click: choosing another slot while the master data
          // loads does not redirect this reset, and Dispose cancels it through the token.
          auto resetting =
              ResetTransform(avatars_, masterData_, localPlayerCustomize_, Slot(), resetCancellation_.Token());
          resetting.Forget();
        })
        .AddTo(disposables_);
  }
  host_->OnSelectAvatar()
      .Subscribe([this](AvatarType type) {
        if (type == AvatarType::Item) model_->AddFlag(Flag::IsItemTab);
        else model_->RemoveFlag(Flag::IsItemTab);
      })
      .AddTo(disposables_);
  model_->ItemTransformHandleActivateFlagObservable()
      .Subscribe([this](Flag flag) {
        // Activate is 3, IsItemTab (1) with IsEquip (2). A filled slot on another tab gives 2 and
        // an empty slot on the item tab gives 1, and both hide the handle.
        if (auto* handle = itemTransformHandle_.Get()) handle->owner()->SetActive(flag == Flag::Activate);
      })
      .AddTo(disposables_);
}

// Subscriptions go first, so that no click can start another reset after the cancel. The source is
// then replaced, because a cancelled one would only hand out cancelled tokens.
void ItemCustomizePresenter::Dispose() {
  disposables_.Dispose();
  resetCancellation_.Cancel();
  resetCancellation_ = engine::CancellationTokenSource();
}

void ItemCustomizePresenter::OnUpdateItemSlot() {
  const auto item = ItemCustomizeModel::TryGetItemData(*avatars_, Slot());
  if (auto* view = view_.Get()) view->SetToolBarVisible(item != nullptr);
  ItemTransformHandle* handle = itemTransformHandle_.Get();
  if (!item) {
    model_->RemoveFlag(Flag::IsEquip);
    // The target is dropped with the item, so the handle does not go on holding a transform that
    // belonged to the old one.
    if (handle) handle->SetTarget(nullptr);
    return;
  }
  model_->AddFlag(Flag::IsEquip);
  if (!handle) return;
  LocalPlayerCustomize* customize = localPlayerCustomize_.Get();
  // The target may be null although IsEquip is set: the local player can be gone, or have no
  // transform for this address.
  handle->SetTarget(customize ? customize->GetItemTransform(item->address) : nullptr);
  if (item->equipSettings.empty()) return;
  // Setting 0 is the one read, here as in ResetTransform, which is why both test for an empty list
  // first.
  const auto& setting = item->equipSettings[0];
  handle->SetPositionSettings(setting.defaultPosition);
  handle->SetItemScaleSettings(setting.defaultScale, setting.MinScale(), setting.MaxScale());
}

// Every tool but Bone, None included, hides the markers, and this happens even when the handle is
// gone. With the toggles in one group, going from Position to Bone arrives as None and then Bone,
// so the handle ends at None and not at Position.
void ItemCustomizePresenter::OnToggleChanged(ToggleType tool) {
  if (auto* markers = boneMarkerHandler_.Get()) markers->SetVisible(tool == ToggleType::Bone);
  ItemTransformHandle* handle = itemTransformHandle_.Get();
  if (!handle) return;
  switch (tool) {
    case ToggleType::None: handle->SetHandleType(HandleType::None); break;
    case ToggleType::Position: handle->SetHandleType(HandleType::Position); break;
    case ToggleType::Rotation: handle->SetHandleType(HandleType::Rotation); break;
    case ToggleType::Scale: handle->SetHandleType(HandleType::Scale); break;
    case ToggleType::Bone: break;  // the handle keeps its type
  }
}

// The item is looked up at each report from the handle, so a drag that arrives after the slot was
// emptied is dropped.
void ItemCustomizePresenter::OnUpdateTransform(engine::Transform* itemTransform, int slot) {
  const auto item = ItemCustomizeModel::TryGetItemData(*avatars_, slot);
  LocalPlayerCustomize* customize = localPlayerCustomize_.Get();
  if (!item || !customize || !itemTransform) return;
  customize->RequestChangeTransform(item, *itemTransform, 0);
}

// Puts the item back on its default bone, taken from master data, and on the default transform in
// its own first equip setting. It is static and takes its arguments by value, so nothing after the
// wait goes through the presenter. The item stays alive through its shared_ptr, while the local
// player is fetched from its Ref only afterwards.
engine::Task<void> ItemCustomizePresenter::ResetTransform(AvatarRepository* avatars,
                                                          AvatarMasterDataService* masterData,
                                                          engine::Ref<LocalPlayerCustomize> customize, int slot,
                                                          engine::CancellationToken cancellationToken) {
  const auto item = ItemCustomizeModel::TryGetItemData(*avatars, slot);
  if (!item) co_return;
  const auto address = PlayerAvatarAddress::GetAvatarAddressData(item->address);
  // Without both ids there is no collection to load or no entry to find in it, so the item is left
  // as it is.
  if (!address.CollectionId || !address.customId) co_return;
  auto loading = masterData->LoadMasterDataByCollectionInfoAsync(
      *address.CollectionId, cancellationToken);
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  // Stops here if Dispose ran during the load, even when the load itself finished normally.
  cancellationToken.ThrowIfCancellationRequested();
  const ItemData* entry = master ? master->GetItemData(*address.customId) : nullptr;
  if (!entry || entry->attach_settings.empty() || item->equipSettings.empty()) co_return;
  LocalPlayerCustomize* local = customize.Get();
  if (!local) co_return;
  local->RequestChangeTargetBone(item, entry->attach_settings[0].Bone(), 0);
  // Fetched after the bone request, so that the pointer is not one taken before the item changed
  // bones.
  engine::Transform* model = local->GetItemTransform(item->address);
  if (!model) co_return;
  const auto& setting = item->equipSettings[0];
  model->SetLocalPosition(setting.defaultPosition);
  // Defaults not captured yet read as no rotation.
  const bool noRotation = engine::Quaternion::Dot(setting.defaultRotation, setting.defaultRotation) < 1e-12f;
  // An all-zero quaternion has a dot product of 0, under the limit, and becomes Identity; a unit
  // rotation gives 1 and is used as it stands.
  model->SetLocalRotation(noRotation ? engine::Quaternion::Identity() : setting.defaultRotation);
  model->SetLocalScale(setting.defaultScale);
  // Sent once, after position, rotation and scale are all written, so the request carries the
  // whole default transform.
  local->RequestChangeTransform(item, *model, 0);
}

}  // namespace hv
