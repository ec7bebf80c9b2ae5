#include "Core/Records/Server/Domain.h"

namespace hv {

void Domain::SetDevelopServerForEveryEnvironment(bool on) {
  ServiceLocator::Get<DevelopServerSetting>()->forEveryEnvironment = on;
}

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
      // The development server is also the operators' tool there; the other
      // environments name no tool server.
      apiToolServer_ = apiServer_.ends_with("/api") ? apiServer_.substr(0, apiServer_.size() - 4) : apiServer_;
      break;
  }
  // No setting made yet reads as the defaults.
  const auto* setting = ServiceLocator::TryGet<DevelopServerSetting>();
  if (setting && setting->forEveryEnvironment) apiServer_ = DevelopApiServer();
}

void Domain::SetDevelopServer(const std::string& baseUrl) {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  ServiceLocator::Get<DevelopServerSetting>()->apiServer = base.empty() ? std::string(DefaultDevelopApiServer) : base + "/api";
}

std::string Domain::DevelopApiServer() {
  const auto* setting = ServiceLocator::TryGet<DevelopServerSetting>();
  return setting ? setting->apiServer : std::string(DefaultDevelopApiServer);
}

std::string Domain::GetOnlinePlayerProfileImageUrl(int32_t userId, int32_t size) const {
  return profileImageUrlHeader_ + "/" + std::to_string(userId) + "/" + std::to_string(size) + "_c.png";
}

}  // namespace hv
