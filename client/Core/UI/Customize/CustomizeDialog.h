#pragma once
// CustomizeDialog: the customise window laid over the area scene. Opening it on a tab
// publishes that tab through the window's tab buttons (SwitchAvatarType), so the
// window presenter and the item tab react alike; closing publishes
// OnCloseCustomizeDialog first, so the tabs fade out before the dialog slides away.
// The dialog keeps no try-on state: every choice in a tab is worn, saved and sent at once.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::CustomizeDialog>(nullptr, ct);
//   if (dialog) dialog->OpenDialog(hv::AvatarType::Skin);
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/UI/Customize/SwitchAvatarType.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class CustomizeDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void OpenDialog(AvatarType type);
  void OnClickCloseButton();
  void Close() override;

  engine::Observable<engine::Unit> OnCloseCustomizeDialog() const { return onClose_.AsObservable(); }
  SwitchAvatarType* switchAvatarType() const { return switchAvatarType_.Get(); }

  /* TEMPLATE PARTS */
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  void SetSwitchAvatarType(SwitchAvatarType* switcher) { switchAvatarType_ = switcher; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<SwitchAvatarType> switchAvatarType_;
  engine::Subject<engine::Unit> onClose_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
