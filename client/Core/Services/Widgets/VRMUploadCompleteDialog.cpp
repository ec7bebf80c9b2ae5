/*
 * Gives both buttons the same close handler after the base dialog's own start; a button that was
 * not set is skipped.
 */
#include "Core/Services/Widgets/VRMUploadCompleteDialog.h"

namespace hv {

void VRMUploadCompleteDialog::OnStart() {
  Dialog::OnStart();
  engine::Ref<VRMUploadCompleteDialog> self(this);
  auto close = [self] {
    if (self) self->Close();
  };
  if (closeButton_) closeButton_->onClick.AddListener(close);
  if (okButton_) okButton_->onClick.AddListener(close);
}

}  // namespace hv
