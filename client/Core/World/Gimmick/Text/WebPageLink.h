#pragma once
// WebPageLink: the one check a world's web link passes before it is opened. World
// data is outside input, so only absolute http and https addresses with a host are
// opened; anything else (another scheme, a relative or broken address) is refused
// with a log line.

#include <string>
#include <string_view>

namespace hv {

class WebPageLink {
 public:
  WebPageLink() = delete;
  static bool IsOpenable(std::string_view url);
  // Opens the page in the desktop's browser; false (logged) when refused or failed.
  static bool Open(std::string_view url);
};

}  // namespace hv
