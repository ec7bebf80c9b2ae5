/*
 * Turns a click into an emission of whatever AddressToSend gives at that moment, and drops the
 * click when it gives none.
 */
#include "Core/UI/Profile/VerifyReserveDialog.h"

namespace hv {

void VerifyReserveDialog::OnStart() {
  Dialog::OnStart();
  if (!sendButton_) return;
  sendButton_->onClick
      .AddListener([this] {
        if (auto address = AddressToSend()) send_.OnNext(*address);
      })
      .AddTo(this);
}

void VerifyReserveDialog::SetLoading(bool active) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(active);
}

}  // namespace hv
