/*
 * Wires the send button to SendAsync with the address read from the field at each press, or an
 * empty one without a field.
 */
#include "Core/Views/Profile/MailVerifyDialog.h"

namespace hv {

void MailVerifyDialog::OnStart() {
  VerifyReserveDialog::OnStart();
  WireSendButton([self = engine::Ref<MailVerifyDialog>(this)] {
    if (!self) return;
    std::string address = self->mailInputField_ ? self->mailInputField_->text() : std::string();
    SendAsync(self, std::move(address)).Forget();
  });
}

}  // namespace hv
