#pragma once
// VerifyReservePresenter: decides what a VerifyReserveDialog's send does. It asks the
// server to e-mail a code to the address, then opens the code dialog and passes its
// outcome on: true once an accepted code is acknowledged (NewAToken then holds the
// owning account's token), false for a refused code. A refused reserve request shows
// an error message and leaves the dialog open.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::MailVerifyDialog>(nullptr, DestroyToken());
//   auto* verify = hv::VerifyReservePresenter::Attach(*dialog);
//   verify->VerifyResult().Subscribe([verify](bool ok) { ... verify->NewAToken() ... }).AddTo(this);
//   dialog->Show();
//
// It sits on the dialog's object and goes with the dialog. Main thread only.

#include "Core/Views/Profile/VerifyReserveDialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

class VerifyReservePresenter : public engine::Component {
 public:
  // Adds the presenter to the dialog's object and subscribes it to the dialog's sends.
  static VerifyReservePresenter* Attach(VerifyReserveDialog& dialog);

  engine::Observable<bool> VerifyResult() const { return verifyResult_.AsObservable(); }
  // The token of the accepted account; none until a success. Never logged.
  const std::optional<std::string>& NewAToken() const { return newAToken_; }

 private:
  // Reserve, then the code dialog when the server agreed, else the error message.
  engine::Task<void> SendAsync(std::string address);
  engine::Task<void> VerifyAsync(std::string address);
  engine::Task<void> ShowReserveErrorAsync();

  engine::Ref<VerifyReserveDialog> dialog_;
  engine::Subject<bool> verifyResult_;
  std::optional<std::string> newAToken_;
};

}  // namespace hv
