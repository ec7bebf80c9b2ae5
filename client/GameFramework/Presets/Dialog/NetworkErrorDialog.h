#pragma once
// NetworkErrorDialog: tells the user that the device is offline and keeps coming back
// until it is online. Not destroyed by a close; it destroys itself once a close ends
// with the connection back.
//
//   bool online = co_await dialog->ShowWhileOfflineAsync(token);
//
// The wait ends with the caller's token or the dialog's destruction and then reports
// the connection at that moment. Main thread only.

#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"

namespace hv {

class NetworkErrorDialog : public Dialog {
 public:
  static bool IsConnected();
  engine::Task<bool> ShowWhileOfflineAsync(engine::CancellationToken ct);
  engine::Task<bool> ShowWhileOffline(engine::CancellationToken ct) { return ShowWhileOfflineAsync(std::move(ct)); }
  // OK, the back key and an outside touch: closes, then destroys the dialog if online.
  void Close() override;

  void SetOkButton(engine::Button* button) { okButton_ = button; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Task<void> CloseThenDestroyIfOnline();
  engine::Ref<engine::Button> okButton_;
};


}  // namespace hv
