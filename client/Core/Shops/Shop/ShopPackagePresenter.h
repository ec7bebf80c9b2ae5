#pragma once
// ShopPackagePresenter: the package dialog's presenter. When the dialog shows it lists
// the package's contents, tries the first on the shop's preview avatar (shared with the
// shop screen: the same model, view and camera, taken from the shop dialog's scope) and
// then shows the preview; each selection puts the player's own look back and tries the
// selected content on. Nothing is bought here.
//
//   dialog->object().AddComponent<hv::ShopPackagePresenter>()->SetParts(view, rotate);
//   dialog->object().AddComponent<hv::ShopPackageLifetimeScope>();   // last: injects it
//
// Selections are not serialised: the last to finish decides what the avatar shows.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Shops/Shop/ShopModel.h"
#include "View/UI/DialogService.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageView.h"
#include "Core/Shops/Shop/ShopView.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ShopPackagePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // Taps are silent without the player service.
  HV_INJECT(hv::AppService<AvatarRepository>, hv::AppService<DialogService>, hv::OptionalAppService<AVPlayerService>)
  void Construct(AvatarRepository* avatars, DialogService* dialogs, AVPlayerService* av) {
    avatars_ = avatars;
    dialogs_ = dialogs;
    av_ = av;
  }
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

  void Tap() const {
    if (av_) av_->Tap();
  }

  AvatarRepository* avatars_ = nullptr;
  DialogService* dialogs_ = nullptr;
  AVPlayerService* av_ = nullptr;
  engine::Ref<ShopPackageView> view_;
  engine::Ref<ShopPackageDialog> dialog_;
  engine::Ref<ShopPackageRotateCharacterView> rotate_;
  engine::Ref<ShopView> shopView_;
  // The shop's scope owns it; used only while shopView_ (same scope) is alive.
  ShopModel* shopModel_ = nullptr;
};

// The package dialog's scope: added last to the dialog's object, it injects the presenter.
class ShopPackageLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
