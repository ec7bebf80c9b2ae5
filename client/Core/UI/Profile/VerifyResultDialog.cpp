/*
 * Fills in whichever parts the template has set, skipping missing ones, and makes the confirm
 * button close the dialog through a Ref that the click checks first.
 */
#include "Core/UI/Profile/VerifyResultDialog.h"

namespace hv {

void VerifyResultDialog::Init(bool isVerified, const std::string& message) {
  if (messageText_) messageText_->SetText(message);
  if (verifiedView_) verifiedView_->SetActive(isVerified);
  if (invalidView_) invalidView_->SetActive(!isVerified);
}

void VerifyResultDialog::OnStart() {
  Dialog::OnStart();
  if (!confirmButton_) return;
  confirmButton_->onClick.AddListener([self = engine::Ref<VerifyResultDialog>(this)] {
    if (self) self->Close();
  });
}

}  // namespace hv
