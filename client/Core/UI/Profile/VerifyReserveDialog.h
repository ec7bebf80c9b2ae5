#pragma once
// VerifyReserveDialog: the dialog that has a code e-mailed to an address. It shows the
// send button and the spinner and raises each press of the send button with the
// address to send to; VerifyReservePresenter decides what a send does.
//
//   dialog->Init("mika@example.test");
//   dialog->OnSendAsObservable().Subscribe([](const std::string& address) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"

#include <optional>
#include <string>

namespace hv {

class VerifyReserveDialog : public Dialog {
 public:
  // The address a press of the send button sends; a later Init replaces it. Before
  // one, a press sends nothing.
  void Init(std::string address) { address_ = std::move(address); }
  engine::Observable<std::string> OnSendAsObservable() const { return send_.AsObservable(); }
  void SetLoading(bool active);
  hv::LoadingImage* loadingImage() const { return loadingImage_.Get(); }

  /* TEMPLATE PARTS */
  void SetSendButton(engine::Button* button) { sendButton_ = button; }
  engine::Button* sendButton() const { return sendButton_.Get(); }
  void SetLoadingImage(hv::LoadingImage* image) { loadingImage_ = image; }

 protected:
  void OnStart() override;
  // The address a press sends, or none for a press that sends nothing.
  virtual std::optional<std::string> AddressToSend() const { return address_; }

 private:
  engine::Ref<engine::Button> sendButton_;
  engine::Ref<hv::LoadingImage> loadingImage_;
  engine::Subject<std::string> send_;
  std::optional<std::string> address_;
};

}  // namespace hv
