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
void TakeServerDomains() {
  auto info = AreaInformationService::LatestSystemInfo();
  ServiceLocator::Get<DomainService>()->SetupDomains(info && info->has_domains() ? &info->domains() : nullptr);
}
}  // namespace

namespace {
engine::Task<void> LoginInto(std::shared_ptr<bool> success) {
  auto fetching = LoginModel::GetUserInfo();
  bool ok = co_await fetching;
  *success = ok;
}
}  // namespace

engine::Task<void> LoginModel::Login() { return LoginInto(success_); }

std::string LoginModel::GetAtoken() {
  return ServiceLocator::Get<SettingsService>()->Get<std::string>(Login::Atoken, std::string(), std::nullopt);
}

engine::Task<bool> LoginModel::GetUserInfo() {
  std::string token = GetAtoken();
  ApiParameter::SetValue(ApiParameter::AtokenKey, token);
  ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, token, std::nullopt);
  auto fetching = AreaInformationService::GetUserInfo();
  if (!co_await fetching) co_return false;
  TakeServerDomains();
  co_return true;
}

engine::Task<void> LoginModel::SignUp(int birthYear, int birthMonth) {
  auto signingUp = AreaInformationService::Signup(birthYear, birthMonth);
  co_await signingUp;
  TakeServerDomains();
  auto loading = SetupModel::LoadAvatarCatalog();
  co_await loading;
}

bool LoginModel::ApplyUsernameIfRegistered(const proto::UserDetail* userDetail) {
  if (!userDetail || !userDetail->has_userinfo() || userDetail->userinfo().username().empty()) return false;
  UserRepository::GetInstance()->SetUsername(userDetail->userinfo().username());
  return true;
}

void LoginModel::SetUserData(const proto::UserDetail* userDetail) {
  if (!userDetail || !userDetail->has_userinfo()) return;
  UserRepository::GetInstance()->SetUserID(userDetail->userinfo().userid());
  UserRepository::GetInstance()->CreateDeviceUIDIfNeed();
}

}  // namespace hv
