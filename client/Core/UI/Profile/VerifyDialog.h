#pragma once
// VerifyDialog: takes the code that the server e-mailed to an address; each press of
// its confirm button raises the typed code (VerifyReservePresenter confirms it).
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::VerifyDialog>(nullptr, DestroyToken());
//   dialog->Init();
//   dialog->OnConfirmAsObservable().Subscribe([](const std::string& code) { ... }).AddTo(dialog);
//   dialog->Show();
//
// An outside touch does not close it. Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"

#include <string>

namespace hv {

class VerifyDialog : public Dialog {
 public:
  // Turns off closing by an outside touch and wires the confirm button.
  void Init();
  engine::Observable<std::string> OnConfirmAsObservable() const { return confirm_.AsObservable(); }
  void SetLoading(bool active);

  /* TEMPLATE PARTS */
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }
  void SetInputField(engine::InputField* field) { inputField_ = field; }
  void SetLoadingImage(LoadingImage* image) { loadingImage_ = image; }

 private:
  engine::Ref<engine::Button> confirmButton_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Subject<std::string> confirm_;
  engine::SerialDisposable confirmListener_;
};

}  // namespace hv
