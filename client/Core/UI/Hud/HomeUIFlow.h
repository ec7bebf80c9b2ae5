#pragma once
// HomeUIFlow: what the home dialogs' buttons do, and their profile icon. Wiring a
// dialog shows the user repository's profile icon on it as it changes; its account
// button opens the account page in the browser (a warning when the scene set none);
// HomeUIDialog's official button opens the web domain of the latest system information
// in the constant-size web view (a warning before the server named one).
//
//   auto* home = co_await dialogs->LoadDialogAsync<hv::HomeUIDialog>(nullptr, ct);
//   hv::HomeUIFlow::Wire(*home, *users, *webViews);
//
// Main thread only.

#include "Core/UI/Hud/HomeUIDialog.h"

namespace hv {

class IWebViewManager;
class UserRepositorySlot;

class HomeUIFlow {
 public:
  HomeUIFlow() = delete;
  // The icon is the current user's of `users` at the wiring.
  static void Wire(HomeUIDialog& dialog, const UserRepositorySlot& users, IWebViewManager& webViews);
  static void Wire(OtherDialog& dialog, const UserRepositorySlot& users);
};

}  // namespace hv
