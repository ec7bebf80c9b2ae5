#pragma once
// VerifyReserveDialog: asks the server to e-mail a code to an address, then opens the
// code dialog and passes its outcome on: true once an accepted code is acknowledged
// (NewAToken then holds the owning account's token), false for a refused code.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::VerifyReserveDialog>(nullptr, DestroyToken());
//   dialog->Init("mika@example.test");
//   dialog->VerifyResult().Subscribe([](bool ok) { ... }).AddTo(this);
//   dialog->Show();
//
// A refused reserve request shows an error message and leaves the dialog open. Main
// thread only; steps still running when the dialog is destroyed end without touching it.

#include "Core/Views/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"

#include <optional>
#include <string>

namespace hv {

class VerifyReserveDialog : public Dialog {
 public:
  // Wires the send button to `address`; a later Init replaces the address.
  void Init(std::string address);
  engine::Observable<bool> VerifyResult() const { return verifyResult_.AsObservable(); }
  // The token of the accepted account; none until a success. Never logged.
  const std::optional<std::string>& NewAToken() const { return newAToken_; }
  hv::LoadingImage* loadingImage() const { return loadingImage_.Get(); }

  /* TEMPLATE PARTS */
  void SetSendButton(engine::Button* button) { sendButton_ = button; }
  engine::Button* sendButton() const { return sendButton_.Get(); }
  void SetLoadingImage(hv::LoadingImage* image) { loadingImage_ = image; }

 protected:
  // Reserve, then the code dialog when the server agreed, else the error message.
  static engine::Task<void> SendAsync(engine::Ref<VerifyReserveDialog> self, std::string address);
  void WireSendButton(std::function<void()> onSend);

 private:
  static engine::Task<void> VerifyAsync(engine::Ref<VerifyReserveDialog> self, std::string address);
  static engine::Task<void> ShowReserveErrorAsync(engine::CancellationToken ct);
  void SetLoading(bool active);

  engine::Ref<engine::Button> sendButton_;
  engine::Ref<hv::LoadingImage> loadingImage_;
  engine::Subject<bool> verifyResult_;
  std::optional<std::string> newAToken_;
  engine::SerialDisposable sendListener_;
};

}  // namespace hv
