/*
 * Runs the two-step address check from a dialog's send event: a reserve request first, then either
 * the code dialog or an error message. Each step is a coroutine on this component, and the code
 * dialog's outcome comes back through a subscription that feeds verifyResult_.
 */
#include "Core/Presenters/Profile/VerifyReservePresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/User/UserAccountEmailService.h"
#include "Core/Views/MessageDialogJP.h"
#include "Core/Views/Profile/VerifyDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

VerifyReservePresenter* VerifyReservePresenter::Attach(VerifyReserveDialog& dialog) {
  auto* presenter = dialog.object().AddComponent<VerifyReservePresenter>();
  presenter->dialog_ = &dialog;
  engine::Ref<VerifyReservePresenter> self(presenter);
  dialog.OnSendAsObservable()
      .Subscribe([self](const std::string& address) {
        if (self) self->SendAsync(address).Forget();
      })
      .AddTo(*presenter);
  return presenter;
}

// The address is taken by value because the task is forgotten by its caller and must keep its own
// copy across the awaits.
engine::Task<void> VerifyReservePresenter::SendAsync(std::string address) {
  if (auto* dialog = dialog_.Get()) dialog->SetLoading(true);
  auto reserving = UserAccountEmailService::Reserve(address, DestroyToken());
  proto::UserLoginByEmailReserveResponse answer = co_await reserving;
  if (answer.success()) {
    auto verifying = VerifyAsync(address);
    co_await verifying;
  } else {
    auto showing = ShowReserveErrorAsync();
    co_await showing;
  }
  // This runs once the code dialog is shown, not once a code is entered, since VerifyAsync ends
  // after subscribing. The reference is read again because the dialog may have gone during the
  // awaits.
  if (auto* dialog = dialog_.Get()) dialog->SetLoading(false);
}

engine::Task<void> VerifyReservePresenter::ShowReserveErrorAsync() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MessageDialogJP>(nullptr, DestroyToken());
  MessageDialogJP* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  auto& texts = *ServiceLocator::Get<ILocalizationService>();
  dialog->SetRawTitle(texts.GetLocalizedValue("K-HFPJ"));
  dialog->SetRawMessage(texts.GetLocalizedValue("K-GFA3"));
  dialog->Show();
}

engine::Task<void> VerifyReservePresenter::VerifyAsync(std::string address) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<VerifyDialog>(nullptr, DestroyToken());
  VerifyDialog* codeDialog = co_await loading;
  if (codeDialog == nullptr) co_return;
  codeDialog->Init(address);
  codeDialog->Show();
  engine::Ref<VerifyReservePresenter> self(this);
  engine::Ref<VerifyDialog> code(codeDialog);
  codeDialog->VerifyResult()
      .Subscribe([self, code](bool accepted) {
        if (!self) return;
        // The token is stored before OnNext, so a subscriber that reads NewAToken inside its
        // callback finds it. A refused code leaves the stored value untouched.
        if (accepted && code) self->newAToken_ = code->AToken();
        self->verifyResult_.OnNext(accepted);
      })
      .AddTo(*this);
}

}  // namespace hv
