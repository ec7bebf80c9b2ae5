#pragma once
// SystemBrowser: opens a web page from a page or a label in the desktop's browser.
// Links come from pages and texts the app does not control, so only absolute http and
// https addresses with a host go out (through xdg-open, the address one argument, no
// shell); anything else is refused with a log line.
//
//   hv::SystemBrowser::OpenWebPage("https://example.test/news");   // true: handed over

#include <string_view>

namespace hv {

class SystemBrowser {
 public:
  SystemBrowser() = delete;
  static bool IsWebPage(std::string_view url);
  // False (logged) when refused or when the browser could not be started.
  static bool OpenWebPage(std::string_view url);
};

}  // namespace hv
