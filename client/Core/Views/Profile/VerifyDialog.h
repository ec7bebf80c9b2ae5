#pragma once
// VerifyDialog: takes the code that the server e-mailed to an address and confirms it
// with this device's identifier. An accepted code yields the access token of the
// account that owns the address; true is emitted once the user acknowledges the result
// dialog, false at once for a refused code (the dialog stays open for another try).
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::VerifyDialog>(nullptr, DestroyToken());
//   dialog->Init(address);
//   dialog->VerifyResult().Subscribe([dialog](bool ok) { if (ok) Use(dialog->AToken()); }).AddTo(this);
//   dialog->Show();
//
// An outside touch does not close it. Main thread only; a confirmation still running
// when the dialog is destroyed ends with it.

#include "Core/Views/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"

#include <optional>
#include <string>

namespace hv {

class VerifyDialog : public Dialog {
 public:
  // Turns off closing by an outside touch and wires the confirm button to `address`.
  void Init(std::string address);
  engine::Observable<bool> VerifyResult() const { return verifyResult_.AsObservable(); }
  // The token of an accepted confirmation; none before one. Never logged.
  const std::optional<std::string>& AToken() const { return atoken_; }

  /* TEMPLATE PARTS */
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }
  void SetInputField(engine::InputField* field) { inputField_ = field; }
  void SetLoadingImage(LoadingImage* image) { loadingImage_ = image; }

 private:
  engine::Task<void> ConfirmAsync(std::string address);
  void SetLoading(bool active);

  engine::Ref<engine::Button> confirmButton_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Subject<bool> verifyResult_;
  std::optional<std::string> atoken_;
  engine::SerialDisposable confirmListener_;
};

}  // namespace hv
