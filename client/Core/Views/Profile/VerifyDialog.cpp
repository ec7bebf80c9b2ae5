/*
 * Confirms the typed code for one address and reports the outcome to subscribers. Each press of
 * the button wired in Init runs ConfirmAsync, which asks the server first and then loads the
 * result dialog. An accepted answer's token is stored before anything is emitted, so a subscriber
 * that receives true can read it at once.
 */
#include "Core/Views/Profile/VerifyDialog.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/User/UserAccountEmailService.h"
#include "Core/Service/User/UuidService.h"
#include "Core/Views/Profile/VerifyResultDialog.h"
#include "View/UI/DialogService.h"

namespace hv {

void VerifyDialog::Init(std::string address) {
  IsOutsideTouchCloseEnabled = false;
  if (!confirmButton_) return;
  // A second Init rewires the button instead of adding a second confirmation per press.
  confirmListener_.Set(confirmButton_->onClick.AddListener([self = engine::Ref<VerifyDialog>(this), address] {
    if (self) self->ConfirmAsync(address).Forget();
  }));
}

void VerifyDialog::SetLoading(bool active) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(active);
}

engine::Task<void> VerifyDialog::ConfirmAsync(std::string address) {
  SetLoading(true);
  const std::string code = inputField_ ? inputField_->text() : std::string();
  engine::Task<proto::UserLoginByEmailConfirmResponse> confirming =
      UserAccountEmailService::Confirm(address, code, UuidService::GetUuid());
  proto::UserLoginByEmailConfirmResponse answer = co_await confirming;

  engine::Task<VerifyResultDialog*> loading =
      ServiceLocator::Get<DialogService>()->LoadDialogAsync<VerifyResultDialog>(nullptr, DestroyToken());
  engine::Ref<VerifyResultDialog> result(co_await loading);
  // Without a result dialog there is nothing to acknowledge, so this one closes and emits neither
  // true nor false.
  if (!result) {
    Close();
    co_return;
  }
  if (answer.success()) {
    result->Init(true, answer.note());
    // An accepted answer without a credential keeps whatever token was there before.
    if (answer.has_credential()) atoken_ = answer.credential().atoken();
    if (engine::Button* button = result->ConfirmButton()) {
      button->onClick.AddListener([self = engine::Ref<VerifyDialog>(this)] {
        if (!self) return;
        self->verifyResult_.OnNext(true);
        // Checked again because a subscriber may have destroyed this dialog while handling the
        // value.
        if (self) self->Close();
      });
    }
  } else {
    result->Init(false, answer.note());
    verifyResult_.OnNext(false);
    if (!result) co_return;  // a subscriber may have taken the result dialog away
  }
  result->Show();
  SetLoading(false);
}

}  // namespace hv
