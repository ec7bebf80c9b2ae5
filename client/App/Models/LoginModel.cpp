/*
 * Runs sign-in and sign-up through AreaInformationService and passes what the server answers to
 * the settings, domain and user services. The static coroutines take the services as pointers, so
 * they never touch the model while suspended. Both paths end by taking the server's domains, which
 * the avatar catalog address depends on.
 */
#include "App/Models/LoginModel.h"

#include "App/Models/SetupModel.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"

namespace hv {

namespace {
// Passes null when no system information has arrived or it carries no domains, so SetupDomains is
// called in either case.
void TakeServerDomains(DomainService& domains) {
  auto info = AreaInformationService::LatestSystemInfo();
  domains.SetupDomains(info && info->has_domains() ? &info->domains() : nullptr);
}
}  // namespace

engine::Task<void> LoginModel::LoginInto(std::shared_ptr<bool> success, SettingsService* settings,
                                          DomainService* domains) {
  // The flag is written only after the fetch returns: an exception leaves the previous sign-in's
  // result in place, while a refused one stores false.
  auto fetching = GetUserInfo(settings, domains);
  bool ok = co_await fetching;
  *success = ok;
}

engine::Task<void> LoginModel::Login() { return LoginInto(success_, settings_, domains_); }

std::string LoginModel::GetAtoken(SettingsService& settings) {
  return settings.Get<std::string>(Login::Atoken, std::string(), std::nullopt);
}

engine::Task<bool> LoginModel::GetUserInfo(SettingsService* settings, DomainService* domains) {
  std::string token = GetAtoken(*settings);
  // Must come before the fetch, because requests are made with the token held in ApiParameter.
  ApiParameter::SetValue(ApiParameter::AtokenKey, token);
  settings->Set<std::string>(Login::Atoken, token, std::nullopt);
  auto fetching = AreaInformationService::GetUserInfo();
  if (!co_await fetching) co_return false;
  TakeServerDomains(*domains);
  co_return true;
}

engine::Task<void> LoginModel::SignUp(DomainService* domains, Avatar::Constants* avatars, int birthYear,
                                      int birthMonth) {
  auto signingUp = AreaInformationService::Signup(birthYear, birthMonth);
  co_await signingUp;
  // The domains come before the catalog: its address is built from the current environment, and an
  // empty one skips the load.
  TakeServerDomains(*domains);
  auto loading = SetupModel::LoadAvatarCatalog(avatars, domains);
  co_await loading;
}

bool LoginModel::ApplyUsernameIfRegistered(const proto::UserDetail* userDetail) {
  // An empty user name counts as not registered, and the stored name is then left as it was.
  if (!userDetail || !userDetail->has_userinfo() || userDetail->userinfo().username().empty()) return false;
  user_->current->SetUsername(userDetail->userinfo().username());
  return true;
}

void LoginModel::SetUserData(const proto::UserDetail* userDetail) {
  if (!userDetail || !userDetail->has_userinfo()) return;
  UserRepository& user = *user_->current;
  user.SetUserID(userDetail->userinfo().userid());
  user.CreateDeviceUIDIfNeed();
}

}  // namespace hv
