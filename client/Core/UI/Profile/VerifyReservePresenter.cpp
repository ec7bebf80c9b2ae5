/*
 * Drives the e-mail check as a chain of coroutines started by two kinds of click. A send goes
 * through SendAsync, which reserves a code and then opens either the code dialog or an error
 * message. Each confirm in the code dialog starts a ConfirmAsync, which goes on to a result
 * dialog. The service pointers are stored unowned, so the services have to outlive their use here.
 * Callbacks reach the presenter through a Ref and test it before use, because it may be gone by
 * then.
 */
#include "Core/UI/Profile/VerifyReservePresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/UI/Profile/VerifyResultDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

// The pointers are filled in before the subscription, because a send uses them without a null
// check.
VerifyReservePresenter* VerifyReservePresenter::Attach(VerifyReserveDialog& dialog, DialogService* dialogs,
                                                      ILocalizationService* texts, UserAccountEmailService* emails) {
  auto* presenter = dialog.object().AddComponent<VerifyReservePresenter>();
  presenter->dialogs_ = dialogs;
  presenter->texts_ = texts;
  presenter->emails_ = emails;
  presenter->dialog_ = &dialog;
  engine::Ref<VerifyReservePresenter> self(presenter);
  dialog.OnSendAsObservable()
      .Subscribe([self](const std::string& address) {
        if (self) self->SendAsync(address).Forget();
      })
      .AddTo(*presenter);
  return presenter;
}

// The address is taken by value: the coroutine keeps its own copy across the waits, when the
// subscriber's reference may no longer be valid.
engine::Task<void> VerifyReservePresenter::SendAsync(std::string address) {
  if (auto* dialog = dialog_.Get()) dialog->SetLoading(true);
  auto reserving = emails_->Reserve(address, DestroyToken());
  proto::UserLoginByEmailReserveResponse answer = co_await reserving;
  if (answer.success()) {
    auto verifying = VerifyAsync(address);
    // VerifyAsync finishes once the code dialog is shown, not once a code is confirmed, so the
    // spinner below stops while that dialog is still open.
    co_await verifying;
  } else {
    auto showing = ShowReserveErrorAsync();
    co_await showing;
  }
  // Looked up again, since the dialog may have gone during the waits.
  if (auto* dialog = dialog_.Get()) dialog->SetLoading(false);
}

engine::Task<void> VerifyReservePresenter::ShowReserveErrorAsync() {
  auto loading = dialogs_->LoadDialogAsync<MessageDialogJP>(nullptr, DestroyToken());
  MessageDialogJP* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  auto& texts = *texts_;
  dialog->SetRawTitle(texts.GetLocalizedValue("K-HFPJ"));
  dialog->SetRawMessage(texts.GetLocalizedValue("K-GFA3"));
  dialog->Show();
}

engine::Task<void> VerifyReservePresenter::VerifyAsync(std::string address) {
  auto loading = dialogs_->LoadDialogAsync<VerifyDialog>(nullptr, DestroyToken());
  VerifyDialog* codeDialog = co_await loading;
  if (codeDialog == nullptr) co_return;
  acceptedAToken_.reset();
  codeDialog->Init();
  engine::Ref<VerifyReservePresenter> self(this);
  codeDialog->OnConfirmAsObservable()
      .Subscribe([self, codeDialog, address, dialogs = dialogs_, emails = emails_](const std::string& code) {
        if (self) ConfirmAsync(*codeDialog, self, address, code, dialogs, emails).Forget();
      })
      .AddTo(codeDialog);
  codeDialog->Show();
}

// Static, with its own copies of the service pointers, so that it does not depend on the presenter
// still being there; when self is empty, the token and the event are skipped.
engine::Task<void> VerifyReservePresenter::ConfirmAsync(VerifyDialog& codeDialog,
                                                        engine::Ref<VerifyReservePresenter> self, std::string address,
                                                        std::string code, DialogService* dialogs,
                                                        UserAccountEmailService* emails) {
  codeDialog.SetLoading(true);
  engine::Task<proto::UserLoginByEmailConfirmResponse> confirming =
      emails->Confirm(address, code, UuidService::GetUuid());
  proto::UserLoginByEmailConfirmResponse answer = co_await confirming;

  engine::Task<VerifyResultDialog*> loading =
      dialogs->LoadDialogAsync<VerifyResultDialog>(nullptr, codeDialog.DestroyToken());
  engine::Ref<VerifyResultDialog> result(co_await loading);
  if (!result) {
    codeDialog.Close();
    co_return;
  }
  if (answer.success()) {
    result->Init(true, answer.note());
    if (answer.has_credential() && self) self->acceptedAToken_ = answer.credential().atoken();
    if (engine::Button* button = result->ConfirmButton()) {
      button->onClick.AddListener([self, codeRef = engine::Ref<VerifyDialog>(&codeDialog)] {
        if (self) {
          // The token is set before the event, so a subscriber that calls NewAToken from its
          // handler already reads the new value.
          self->newAToken_ = self->acceptedAToken_;
          self->verifyResult_.OnNext(true);
        }
        if (codeRef) codeRef->Close();
      });
    }
  } else {
    result->Init(false, answer.note());
    if (self) self->verifyResult_.OnNext(false);
    if (!result) co_return;  // a subscriber may have taken the result dialog away
  }
  result->Show();
  codeDialog.SetLoading(false);
}

}  // namespace hv
