#pragma once
// WebPageTrust: whether a page may have the user's access token and steer the app. A
// page is trusted when its origin (scheme, host, port) is the origin of the web domain
// the server named, over https — or, with the development server, over http on this
// machine. Every token write, every "basic-info" answer and every command that acts
// on the user's behalf asks here first, with the page's address at that moment.
//
//   if (!hv::WebPageTrust::IsTrusted(view->Url(), domains)) return;   // no token, no command
//
// Main thread only (reads the latest system information).

#include <string>
#include <string_view>

namespace hv {

class DomainService;

class WebPageTrust {
 public:
  WebPageTrust() = delete;
  // `domains`: the app's, which tell the development server; none (not made yet) tells none.
  static bool IsTrusted(std::string_view pageUrl, const DomainService* domains);
  // The same rule against a given web domain; `development`: the development server's
  // http origin on this machine counts too.
  static bool IsTrusted(std::string_view pageUrl, std::string_view webDomain, bool development);
};

}  // namespace hv
