#pragma once
// MailVerifyDialog: the reserve dialog with its own address field, with which the
// sign-up scene takes an existing account over to this device. Each press of the send
// button sends the address as typed at that moment.

#include "Core/UI/Profile/VerifyReserveDialog.h"

#include "engine/UI/InputField.h"

namespace hv {

class MailVerifyDialog : public VerifyReserveDialog {
 public:
  /* TEMPLATE PARTS */
  void SetMailInputField(engine::InputField* field) { mailInputField_ = field; }

 protected:
  std::optional<std::string> AddressToSend() const override {
    return mailInputField_ ? mailInputField_->text() : std::string();
  }

 private:
  engine::Ref<engine::InputField> mailInputField_;
};

}  // namespace hv
