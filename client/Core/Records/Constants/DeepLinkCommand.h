#pragma once
// DeepLinkCommand, DeepLinkKey: the command texts of the app's deep links (the login
// link, and a link that opens an area whose name travels in its "param" value).

#include <string>
#include <string_view>

namespace hv {

class DeepLinkCommand {
 public:
  DeepLinkCommand() = delete;
  static constexpr std::string_view MobileAuthCommand = "mobile-auth";
};

class DeepLinkKey {
 public:
  DeepLinkKey() = delete;
  static std::string GetAreaHostKey() { return "area"; }
};

}  // namespace hv
