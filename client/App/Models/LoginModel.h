#pragma once
// LoginModel: the sign-in and sign-up steps that the setup, title, sign-up and naming
// scenes share. Sign-in uses the access token kept in the settings store.
//
//   co_await hv::LoginModel::Login();          // the stored-token sign-in
//   if (hv::LoginModel::IsSuccess()) ...
//   co_await hv::LoginModel::SignUp(2000, 0);  // the naming scene's final step
//
// The token is a credential: it is never logged. Main thread only.

#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <string>

namespace hv {

class LoginModel {
 public:
  LoginModel() = delete;

  // The result of the last completed Login (false at process start).
  static bool IsSuccess();
  // IsSuccess = GetUserInfo(); a failure reaches the caller and keeps IsSuccess.
  static engine::Task<void> Login();
  // Puts the stored token into "atoken", fetches the user and takes the server's domains.
  static engine::Task<bool> GetUserInfo();
  static std::string GetAtoken();
  static std::string GetTid() { return std::string(); }
  // Signs up, takes the server's domains and loads the avatar catalog.
  static engine::Task<void> SignUp(int birthYear, int birthMonth);
  // A detail carrying a user name stores it and answers true.
  static bool ApplyUsernameIfRegistered(const proto::UserDetail* userDetail);
  // The user id and, once, the device uid.
  static void SetUserData(const proto::UserDetail* userDetail);

  static void ResetForTesting();
};

}  // namespace hv
