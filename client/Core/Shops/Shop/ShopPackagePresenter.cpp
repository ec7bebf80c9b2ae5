/*
 * Shows a package's contents on the preview avatar that belongs to the shop screen. Show borrows
 * that avatar's picture for this dialog, fills the list and selects the first content; later
 * selections come from the list. OnSelectCell first restores the player's own look through
 * ResetPreview, then applies the chosen skin, item or emote. The shop's view and model are reached
 * through FindShop, which has to succeed before either is used.
 */
#include "Core/Shops/Shop/ShopPackagePresenter.h"

#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeDialog.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"

namespace hv {

void ShopPackagePresenter::OnStart() {
  auto* dialog = dialog_.Get();
  auto* view = view_.Get();
  if (dialog == nullptr || view == nullptr) return;
  dialog->OnShownAsObservable().Subscribe([this](Dialog*) { Show().Forget(); }).AddTo(this);
  view->OnCellSelected()
      .Subscribe([this](const ShopCellDataPtr& cell) {
        OnSelectCell(cell->itemData).Forget();
        Tap();
      })
      .AddTo(this);
  view->OnCustomizeButtonClicked().Subscribe([this](engine::Unit) { ShowCustomizeDialog().Forget(); }).AddTo(this);
  view->OnInfoButtonClicked().Subscribe([this](engine::Unit) { ShowInfoDialog().Forget(); }).AddTo(this);
  // Shown in the frame it was loaded, before its components started.
  if (dialog->IsShowing() || dialog->IsAnimating()) Show().Forget();
}

// Walks from the rotate view given in the dialog's parameter up to the shop's scope, and keeps
// what it resolves. Once the shop's view is destroyed the Ref tests false, so the kept model
// pointer is not returned as usable and the search runs again.
bool ShopPackagePresenter::FindShop() {
  if (shopView_) return shopModel_ != nullptr;
  auto* dialog = dialog_.Get();
  auto* rotate = dialog ? dialog->CurrentParam().shopRotateCharacterView.Get() : nullptr;
  auto* scope = rotate ? rotate->object().GetComponentInParent<ShopLifetimeScope>(true) : nullptr;
  // The scope can exist before its container does; until it is built there is nothing to resolve
  // from.
  if (scope == nullptr || !scope->IsBuilt()) return false;
  shopView_ = scope->Resolve<ShopView>();
  shopModel_ = scope->Resolve<ShopModel>();
  return shopView_ && shopModel_ != nullptr;
}

engine::Task<void> ShopPackagePresenter::Show() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr || !FindShop()) co_return;
  const ShopItemData package = dialog->CurrentParam().packageData;
  // The one preview avatar shows over this dialog's image while it is open.
  if (auto* avatar = shopView_->GetParts().previewAvatar; avatar && view_->GetParts().previewPicture) {
    // Read before SetPicture below replaces it; this is the shop's own picture, to be put back at
    // the end.
    engine::Ref<engine::RawImage> before(avatar->Picture());
    engine::Ref<ShopPreviewAvatar> preview(avatar);
    avatar->SetPicture(view_->GetParts().previewPicture);
    dialog->OnDestroyAsObservable()
        .Subscribe([preview, before](engine::Unit) {
          if (auto* p = preview.Get()) p->SetPicture(before.Get());
        })
        .AddTo(preview.Get());
  }
  view_->SetCellSource(shopView_->CellSource());
  view_->Setup(package);
  if (auto* rotate = rotate_.Get()) rotate->Setup(dialog->CurrentParam().shopRotateCharacterView.Get());
  // With nothing to try on, the preview image stays hidden.
  if (!package.includes || package.includes->empty()) co_return;
  auto selecting = OnSelectCell(package.includes->front());
  co_await selecting;
  if (auto* view = view_.Get()) view->SetPreviewVisible(true);
}

// Restores the player's look, then applies one content according to its type. Types other than
// avatar, item and emote leave just the restored look.
engine::Task<void> ShopPackagePresenter::OnSelectCell(ShopItemData item) {
  if (!FindShop()) co_return;
  shopModel_->SelectedItemData = std::make_shared<ShopItemData>(item);
  view_->SetSelected(item);
  shopView_->StartPreviewLoading();
  auto resetting = ResetPreview();
  co_await resetting;
  auto* avatars = avatars_;
  if (item.type == ShopItemData::Type::Avatar) {
    if (const auto address = avatars->TryGetOfficialAvatarAddress(item.id)) {
      shopView_->StartPreviewLoading();
      auto dressing = shopView_->SetPreviewSkin(*address);
      co_await dressing;
    }
  } else if (item.type == ShopItemData::Type::Item) {
    if (const auto address = avatars->TryGetOfficialAvatarAddress(item.id)) {
      // Has to come before GetItemEquipData, which replaces TryingOnItemData: after that call the
      // address of the earlier item is lost.
      if (const auto tried = shopModel_->TryingOnItemData()) {
        auto removing = shopView_->RemovePreviewItem(tried->address);
        co_await removing;
      }
      auto building = shopModel_->GetItemEquipData(*address, DestroyToken());
      auto data = co_await building;
      auto equipping = shopView_->SetPreviewItem(data, DestroyToken());
      co_await equipping;
    }
  } else if (item.type == ShopItemData::Type::Emote) {
    auto playing = shopView_->PlayPreviewEmote(item.id);
    co_await playing;
  }
  // Looked up again because the shop may have closed during the waits above.
  if (auto* shop = shopView_.Get()) shop->EndPreviewLoading();
}

// The tried item comes off before the worn ones go on, so if the player wears that same item it is
// put back with their own placement.
engine::Task<void> ShopPackagePresenter::ResetPreview() {
  auto* avatars = avatars_;
  auto dressing = shopView_->SetPreviewSkin(avatars->CurrentSkin());
  co_await dressing;
  if (const auto tried = shopModel_->TryingOnItemData()) {
    auto removing = shopView_->RemovePreviewItem(tried->address);
    co_await removing;
  }
  std::vector<engine::Task<void>> wearing;
  for (const ItemEquipData& item : avatars->CurrentEquipItems()) {
    // An empty address is a free slot. Each item is copied, so changes made on the preview do not
    // reach the player's saved equipment.
    if (!item.address.empty()) wearing.push_back(shopView_->SetPreviewItem(std::make_shared<ItemEquipData>(item), DestroyToken()));
  }
  auto all = engine::WhenAll(std::move(wearing));
  // The worn items are put on concurrently; the emote is stopped after all of them have finished.
  co_await all;
  // The exception also leaves OnSelectCell through its co_await, so nothing more is tried on once
  // the dialog is gone.
  DestroyToken().ThrowIfCancellationRequested();
  auto stopping = shopView_->StopPreviewEmote();
  co_await stopping;
}

// The customise dialog is opened by the shop's own code. This dialog's preview image hides while
// it is open and returns when it is destroyed, however it was closed; if it fails to load, the
// image stays visible.
engine::Task<void> ShopPackagePresenter::ShowCustomizeDialog() {
  Tap();
  if (!FindShop()) co_return;
  auto opening = ShopPresenter::OpenCustomizeDialog(dialogs_, shopView_, shopModel_->TryingOnItemData());
  Dialog* dialog = co_await opening;
  if (dialog == nullptr) co_return;
  engine::Ref<ShopPackageView> view = view_;
  dialog->OnDestroyAsObservable()
      .Subscribe([view](engine::Unit) {
        if (auto* v = view.Get()) v->SetPreviewVisible(true);
      })
      .AddTo(this);
  if (auto* v = view_.Get()) v->SetPreviewVisible(false);
}

engine::Task<void> ShopPackagePresenter::ShowInfoDialog() {
  if (!FindShop() || !shopModel_->SelectedItemData) co_return;
  // A copy, since another selection can replace SelectedItemData while the dialog loads.
  const ShopItemData item = *shopModel_->SelectedItemData;
  Tap();
  auto load = dialogs_->LoadDialogAsync<ShopDescriptionDialog>(nullptr, DestroyToken());
  ShopDescriptionDialog* dialog = co_await load;
  // The name the view shows: the catalogue names gem packs only.
  const std::string name = view_ ? view_->ItemNameText() : item.GetName();
  if (dialog != nullptr) dialog->Show(name, std::string(), false);
}

}  // namespace hv
