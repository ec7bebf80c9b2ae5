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
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <memory>
#include <string>

namespace hv {

class LoginModel : public Service<LoginModel> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>, AppService<DomainService>,
                                    AppService<UserRepositorySlot>, AppService<Avatar::Constants>>;
  LoginModel(SettingsService* settings, DomainService* domains, UserRepositorySlot* user, Avatar::Constants* avatars)
      : settings_(settings), domains_(domains), user_(user), avatars_(avatars) {}

  // The result of the last completed Login (false at first).
  bool IsSuccess() const { return *success_; }
  // IsSuccess = GetUserInfo(); a failure reaches the caller and keeps IsSuccess.
  engine::Task<void> Login();
  // Puts the stored token into "atoken", fetches the user and takes the server's
  // domains; false (domains untouched) when the server answered with a failure.
  engine::Task<bool> GetUserInfo() { return GetUserInfo(settings_, domains_); }
  std::string GetAtoken() const { return GetAtoken(*settings_); }
  static std::string GetTid() { return std::string(); }
  // Signs up, takes the server's domains and loads the avatar catalog.
  engine::Task<void> SignUp(int birthYear, int birthMonth) { return SignUp(domains_, avatars_, birthYear, birthMonth); }
  // A detail carrying a user name stores it and answers true.
  bool ApplyUsernameIfRegistered(const proto::UserDetail* userDetail);
  // The user id and, once, the device uid.
  void SetUserData(const proto::UserDetail* userDetail);

 private:
  // Static, with what they use by value: a running one may outlast this instance.
  static engine::Task<bool> GetUserInfo(SettingsService* settings, DomainService* domains);
  static std::string GetAtoken(SettingsService& settings);
  static engine::Task<void> SignUp(DomainService* domains, Avatar::Constants* avatars, int birthYear, int birthMonth);
  static engine::Task<void> LoginInto(std::shared_ptr<bool> success, SettingsService* settings, DomainService* domains);

  SettingsService* settings_;
  DomainService* domains_;
  UserRepositorySlot* user_;
  Avatar::Constants* avatars_;
  // Shared with a running Login, which may outlast this instance.
  std::shared_ptr<bool> success_ = std::make_shared<bool>(false);
};

}  // namespace hv
