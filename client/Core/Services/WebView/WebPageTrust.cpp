#include "Core/Services/WebView/WebPageTrust.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

namespace hv {

namespace {

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// The development environment, or any build pointed at a game server on this machine
// over http: that is the development server, whatever environment the app started in.
bool Development(const DomainService* domains) {
  if (!domains) return false;
  try {
    const auto& domain = domains->Domain();
    if (domain.Environment() == AppEnvironment::Develop) return true;
    const auto api = engine::Uri::TryParse(domain.ApiServer());
    return api && api->Scheme() == "http" && IsLoopback(api->Host());
  } catch (const engine::InvalidOperationException&) {
    return false;  // no environment yet: not the development server's
  }
}

}  // namespace

bool WebPageTrust::IsTrusted(std::string_view pageUrl, std::string_view webDomain, bool development) {
  if (webDomain.empty()) return false;
  const auto page = engine::Uri::TryParse(pageUrl);
  const auto web = engine::Uri::TryParse(webDomain);
  if (!page || !web || page->Host().empty()) return false;
  if (page->Scheme() != web->Scheme() || page->Host() != web->Host() || page->Port() != web->Port()) return false;
  if (page->Scheme() == "https") return true;
  return development && page->Scheme() == "http" && IsLoopback(page->Host());
}

bool WebPageTrust::IsTrusted(std::string_view pageUrl, const DomainService* domains) {
  auto info = AreaInformationService::LatestSystemInfo();
  if (!info) return false;
  return IsTrusted(pageUrl, info->domains().web(), Development(domains));
}

}  // namespace hv
