/*
 * Picks the API address when a Domain is constructed and turns a base address into the development
 * setting's API address. The constructor reads that setting once, so a later SetServer reaches
 * only Domains built afterwards. A null setting stands for the built-in default.
 */
#include "Core/Records/Server/Domain.h"

namespace hv {

std::string AppEnvironmentExtension::ToString(AppEnvironment appEnvironment) {
  switch (appEnvironment) {
    case AppEnvironment::Develop:
      return "dev";
    case AppEnvironment::Staging:
      return "stg";
    case AppEnvironment::Production:
      return "prod";
  }
  // Reached only by a value cast from outside the three enumerators.
  return "error";
}

std::string AppEnvironmentExtension::ToEnvString(AppEnvironment appEnvironment) { return ToString(appEnvironment); }

namespace {

std::string DevelopApiServerOf(const DevelopServerSetting* setting) {
  return setting ? setting->apiServer : std::string(Domain::DefaultDevelopApiServer);
}

}  // namespace

Domain::Domain(AppEnvironment environment, const DevelopServerSetting* developServer) : environment_(environment) {
  switch (environment) {
    case AppEnvironment::Staging:
      apiServer_ = StagingApiServer;
      break;
    case AppEnvironment::Production:
      apiServer_ = ProductionApiServer;
      break;
    // Takes Develop and also a value outside the enumerators.
    default:
      apiServer_ = DevelopApiServerOf(developServer);
      // The development server is also the operators' tool there; the other
      // environments name no tool server.
      apiToolServer_ = apiServer_.ends_with("/api") ? apiServer_.substr(0, apiServer_.size() - 4) : apiServer_;
      break;
  }
  // Comes after the switch so that it overrides the address chosen there; environment_ keeps the
  // requested value.
  if (developServer && developServer->forEveryEnvironment) apiServer_ = DevelopApiServerOf(developServer);
}

void DevelopServerSetting::SetServer(const std::string& baseUrl) {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now, so "host" and "host/" both give "host/api"; a text of
  // slashes alone counts as empty and restores the default.
  apiServer = base.empty() ? std::string(Domain::DefaultDevelopApiServer) : base + "/api";
}

// No setting made yet reads as the default.
std::string Domain::DevelopApiServer() { return DevelopApiServerOf(ServiceLocator::TryGet<DevelopServerSetting>()); }

std::string Domain::GetOnlinePlayerProfileImageUrl(int32_t userId, int32_t size) const {
  return profileImageUrlHeader_ + "/" + std::to_string(userId) + "/" + std::to_string(size) + "_c.png";
}

}  // namespace hv
