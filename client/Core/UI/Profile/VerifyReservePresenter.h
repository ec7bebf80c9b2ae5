#pragma once
// VerifyReservePresenter: decides what a VerifyReserveDialog's send does. It asks the
// server to e-mail a code to the address, then opens the code dialog and passes its
// outcome on. The code dialog's confirm asks the server with this device's identifier
// and shows the result dialog: true is emitted once an accepted code is acknowledged
// there (NewAToken then holds the owning account's token; an accepted answer without
// one keeps the token before), false at once for a refused code (the code dialog stays
// open for another try). A refused reserve request shows an error message and leaves
// the dialog open.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::MailVerifyDialog>(nullptr, DestroyToken());
//   auto* verify = hv::VerifyReservePresenter::Attach(*dialog);
//   verify->VerifyResult().Subscribe([verify](bool ok) { ... verify->NewAToken() ... }).AddTo(this);
//   dialog->Show();
//
// It sits on the dialog's object and goes with the dialog. Main thread only.

#include "Core/UI/Profile/VerifyDialog.h"
#include "Core/UI/Profile/VerifyReserveDialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

class DialogService;
class ILocalizationService;
class UserAccountEmailService;

class VerifyReservePresenter : public engine::Component {
 public:
  // Adds the presenter to the dialog's object and subscribes it to the dialog's sends;
  // the code, result and error dialogs load through `dialogs`, the requests go through `emails`.
  static VerifyReservePresenter* Attach(VerifyReserveDialog& dialog, DialogService* dialogs,
                                        ILocalizationService* texts, UserAccountEmailService* emails);

  engine::Observable<bool> VerifyResult() const { return verifyResult_.AsObservable(); }
  // The token of the accepted account; none until a success. Never logged.
  const std::optional<std::string>& NewAToken() const { return newAToken_; }

 private:
  // Reserve, then the code dialog when the server agreed, else the error message.
  engine::Task<void> SendAsync(std::string address);
  engine::Task<void> VerifyAsync(std::string address);
  engine::Task<void> ShowReserveErrorAsync();
  // Bound to the code dialog: a confirmation still running when it goes ends with it.
  static engine::Task<void> ConfirmAsync(VerifyDialog& codeDialog, engine::Ref<VerifyReservePresenter> self,
                                         std::string address, std::string code, DialogService* dialogs,
                                         UserAccountEmailService* emails);

  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  UserAccountEmailService* emails_ = nullptr;
  engine::Ref<VerifyReserveDialog> dialog_;
  engine::Subject<bool> verifyResult_;
  std::optional<std::string> newAToken_;
  // The token of the code dialog's latest accepted answer, handed over at its acknowledgement.
  std::optional<std::string> acceptedAToken_;
};

}  // namespace hv
