#pragma once
// LoginModel: the sign-in and sign-up steps that the setup, title, sign-up and naming
// scenes share. Sign-in uses the access token kept in the settings store. A service:
// the result of the last sign-in lasts as long as the locator's instance.
//
//   auto* login = hv::ServiceLocator::Get<hv::LoginModel>();
//   auto signingIn = login->Login();          // the stored-token sign-in
//   co_await signingIn;
//   if (login->IsSuccess()) ...
//
// The token is a credential: it is never logged. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <memory>
#include <string>

namespace hv {

class LoginModel : public Service<LoginModel> {
 public:
  // The result of the last completed Login (false at first).
  bool IsSuccess() const { return *success_; }
  // IsSuccess = GetUserInfo(); a failure reaches the caller and keeps IsSuccess.
  engine::Task<void> Login();
  // Puts the stored token into "atoken", fetches the user and takes the server's
  // domains; false (domains untouched) when the server answered with a failure.
  static engine::Task<bool> GetUserInfo();
  static std::string GetAtoken();
  static std::string GetTid() { return std::string(); }
  // Signs up, takes the server's domains and loads the avatar catalog.
  static engine::Task<void> SignUp(int birthYear, int birthMonth);
  // A detail carrying a user name stores it and answers true.
  static bool ApplyUsernameIfRegistered(const proto::UserDetail* userDetail);
  // The user id and, once, the device uid.
  static void SetUserData(const proto::UserDetail* userDetail);

 private:
  // Shared with a running Login, which may outlast this instance.
  std::shared_ptr<bool> success_ = std::make_shared<bool>(false);
};

}  // namespace hv
