#pragma once
// VRMUploadCompleteDialog: the notice after an avatar upload; either button closes it.

#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"

namespace hv {

class VRMUploadCompleteDialog : public Dialog {
 public:
  /* TEMPLATE PARTS */
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  void SetOkButton(engine::Button* button) { okButton_ = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> okButton_;
};

}  // namespace hv
