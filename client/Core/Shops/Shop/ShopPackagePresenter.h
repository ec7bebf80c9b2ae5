#pragma once
// ShopPackagePresenter: the package dialog's presenter. When the dialog shows it lists
// the package's contents, tries the first on the shop's preview avatar (shared with the
// shop screen: the same model, view and camera, taken from the shop dialog's scope) and
// then shows the preview; each selection puts the player's own look back and tries the
// selected content on. Nothing is bought here.
//
//   dialog->object().AddComponent<hv::ShopPackagePresenter>()->SetParts(view, rotate);
//
// Selections are not serialised: the last to finish decides what the avatar shows.
// Main thread only.

#include "Core/Shops/Shop/ShopModel.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageView.h"
#include "Core/Shops/Shop/ShopView.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ShopPackagePresenter : public engine::Behaviour {
 public:
  void SetParts(ShopPackageView* view, ShopPackageDialog* dialog, ShopPackageRotateCharacterView* rotate) {
    view_ = view;
    dialog_ = dialog;
    rotate_ = rotate;
  }

 protected:
  void OnStart() override;

 private:
  bool FindShop();
  engine::Task<void> Show();
  engine::Task<void> OnSelectCell(ShopItemData item);
  engine::Task<void> ResetPreview();
  engine::Task<void> ShowCustomizeDialog();
  engine::Task<void> ShowInfoDialog();

  engine::Ref<ShopPackageView> view_;
  engine::Ref<ShopPackageDialog> dialog_;
  engine::Ref<ShopPackageRotateCharacterView> rotate_;
  engine::Ref<ShopView> shopView_;
  // The shop's scope owns it; used only while shopView_ (same scope) is alive.
  ShopModel* shopModel_ = nullptr;
};

}  // namespace hv
