#pragma once
// LoginConfirmFlow: what the login-link confirmation does. Its approval loads and
// shows the confirmation notice, then closes the confirmation.
//
//   auto* confirm = co_await dialogs->LoadDialogAsync<hv::LoginConfirmDialog>(nullptr, ct);
//   hv::LoginConfirmFlow::Wire(*confirm);
//   confirm->Show();
//
// Main thread only.

#include "Core/UI/Dialogs/LoginConfirmDialog.h"

#include "engine/Async/Task.h"

namespace hv {

class LoginConfirmFlow {
 public:
  LoginConfirmFlow() = delete;
  static void Wire(LoginConfirmDialog& confirm);
  // Bound to the confirmation: its end ends the load.
  static engine::Task<void> ApproveAsync(LoginConfirmDialog& confirm);
};

}  // namespace hv
