#pragma once
// LogoutPresenter: the logout button's component. Shown only while the Logout gate is
// open; a click asks for confirmation, and OK forgets the account on this device and
// opens the sign-up scene. The server account is untouched.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class LogoutPresenter : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> logoutButton;

  void OnCreate() override;
  void OnStart() override;

  // Starts the confirmation without waiting.
  static void OnSelectedButton();
  // Deletes every stored preference and the stored token, forgets the deep link and
  // the online-services sign-in, resets the session, the user repository and the
  // request parameters (keeping platform, version, bundle id and the device "id"),
  // then replaces the scene by "SignUp" without waiting.
  static void Logout();
};

}  // namespace hv
