#pragma once
// LoginConfirmFlow: what the login-link confirmation does. Its approval loads and
// shows the confirmation notice, then closes the confirmation.
//
//   auto* confirm = co_await dialogs->LoadDialogAsync<hv::LoginConfirmDialog>(nullptr, ct);
//   hv::LoginConfirmFlow::Wire(*confirm, dialogs);
//   confirm->Show();
//
// Main thread only.

#include "Core/UI/Dialogs/LoginConfirmDialog.h"

#include "engine/Async/Task.h"

namespace hv {

class DialogService;

class LoginConfirmFlow {
 public:
  LoginConfirmFlow() = delete;
  // The notice loads through `dialogs`.
  static void Wire(LoginConfirmDialog& confirm, DialogService* dialogs);
  // Bound to the confirmation: its end ends the load.
  static engine::Task<void> ApproveAsync(LoginConfirmDialog& confirm, DialogService* dialogs);
};

}  // namespace hv
