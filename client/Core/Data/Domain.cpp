/*
 * Picks the API server address for an environment and builds profile image addresses. The develop
 * address and the override flag are process-wide settings that a Domain copies from when
 * constructed, so set them before DomainService::Initialize; an existing Domain keeps the address
 * it has.
 */
#include "Core/Data/Domain.h"

namespace hv {

namespace {
std::string& DevelopApiServerSetting() {
  static std::string address = Domain::DefaultDevelopApiServer;
  return address;
}
bool& DevelopServerForEveryEnvironment() {
  static bool on = false;
  return on;
}
}  // namespace

void Domain::SetDevelopServerForEveryEnvironment(bool on) { DevelopServerForEveryEnvironment() = on; }

std::string AppEnvironmentExtension::ToString(AppEnvironment appEnvironment) {
  switch (appEnvironment) {
    case AppEnvironment::Develop:
      return "dev";
    case AppEnvironment::Staging:
      return "stg";
    case AppEnvironment::Production:
      return "prod";
  }
  return "error";
}

std::string AppEnvironmentExtension::ToEnvString(AppEnvironment appEnvironment) { return ToString(appEnvironment); }

Domain::Domain(AppEnvironment environment) : environment_(environment) {
  switch (environment) {
    case AppEnvironment::Staging:
      apiServer_ = StagingApiServer;
      break;
    case AppEnvironment::Production:
      apiServer_ = ProductionApiServer;
      break;
    default:
      apiServer_ = DevelopApiServer();
      break;
  }
  // Comes after the switch so that the flag also overrides the Staging and Production addresses.
  if (DevelopServerForEveryEnvironment()) apiServer_ = DevelopApiServer();
}

// Trailing slashes go before "/api" is added: "host//" becomes "host/api". Empty text, or slashes
// alone, restores the default address.
void Domain::SetDevelopServer(const std::string& baseUrl) {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  DevelopApiServerSetting() = base.empty() ? std::string(DefaultDevelopApiServer) : base + "/api";
}

std::string Domain::DevelopApiServer() { return DevelopApiServerSetting(); }

std::string Domain::GetOnlinePlayerProfileImageUrl(int32_t userId, int32_t size) const {
  // User 7 at size 128 gives the header followed by "/7/128_c.png".
  return profileImageUrlHeader_ + "/" + std::to_string(userId) + "/" + std::to_string(size) + "_c.png";
}

}  // namespace hv
