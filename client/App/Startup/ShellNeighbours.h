#pragma once
// ShellNeighbours: stand-ins for the subsystems the start-up scenes call that are not
// built yet (screen projectors, web views, notifications, the login
// confirmation). Their interfaces live in their features' folders under Core/; each
// stand-in only logs what it was asked. The app's start-up binds them; a feature that
// lands binds its own implementation in its layer instead, and a test registers a fake
// under the interface:
//
//   hv::BindShellStandIns();
//   hv::ServiceLocator::Get<hv::IScreenProjectorManager>()->Init();
//   hv::ServiceLocator::Get<hv::ShellStandInLog>()->Entries();   // {"ScreenProjectorManager.Init"}
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <string>
#include <vector>

namespace hv {

// Binds every interface above to its stand-in.
void BindShellStandIns();

// What the stand-ins were asked, in order ("ScreenProjectorManager.Init", "WebView.Open <url>").
class ShellStandInLog : public Service<ShellStandInLog> {
 public:
  const std::vector<std::string>& Entries() const { return entries_; }
  void Add(std::string entry);
  // Every address a web view was asked to open.
  const std::vector<std::string>& OpenedWebViews() const { return openedWebViews_; }
  void AddOpenedWebView(std::string url) { openedWebViews_.push_back(std::move(url)); }

 private:
  std::vector<std::string> entries_;
  std::vector<std::string> openedWebViews_;
};

}  // namespace hv
