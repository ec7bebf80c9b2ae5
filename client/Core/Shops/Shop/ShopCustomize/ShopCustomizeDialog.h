#pragma once
// ShopCustomizeDialog: the placement of an item tried on the shop's preview avatar:
// the bone it hangs on and its offset, turn and scale (ShopCustomizePresenter). Only
// the item's equip data held by the shop model and the preview avatar change; nothing
// is saved or sent. Its two close buttons vibrate and close it while it shows.
//
//   dialog->Show({customize, equipData, rotateView});
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "View/UI/Dialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <memory>

namespace hv {

class ShopCustomizeDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(OptionalAppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  struct Param {
    engine::Ref<OnlinePlayerCustomize> onlinePlayerCustomize;
    std::shared_ptr<ItemEquipData> itemEquipData;
    engine::Ref<ShopRotateCharacterView> shopRotateCharacterView;
  };

  void Show(Param param);
  using Dialog::Show;
  const Param& CurrentParam() const { return param_; }

  // Where the preview avatar's picture shows while the dialog is open.
  engine::RawImage* PreviewPicture() const { return previewPicture_.Get(); }
  void SetPreviewPicture(engine::RawImage* picture) { previewPicture_ = picture; }

  void SetCloseButtons(engine::Button* closeButton, engine::Button* closeButtonP) {
    closeButton_ = closeButton;
    closeButtonP_ = closeButtonP;
  }

 protected:
  void OnStart() override;

 private:
  void OnCloseTapped();

  Param param_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> closeButtonP_;
  engine::Ref<engine::RawImage> previewPicture_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
