/*
 * Emits the address from AddressToSend on each press of the send button, and nothing when there is
 * none. OnStart wires that button only once.
 */
#include "Core/Views/Profile/VerifyReserveDialog.h"

namespace hv {

void VerifyReserveDialog::OnStart() {
  Dialog::OnStart();
  if (!sendButton_ || sendListener_) return;
  sendListener_ = sendButton_->onClick.AddListener([self = engine::Ref<VerifyReserveDialog>(this)] {
    if (!self) return;
    if (auto address = self->AddressToSend()) self->send_.OnNext(*address);
  });
}

void VerifyReserveDialog::SetLoading(bool active) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(active);
}

}  // namespace hv
