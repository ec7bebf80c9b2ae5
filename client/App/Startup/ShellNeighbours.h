#pragma once
// ShellNeighbours: stand-ins for the subsystems the start-up scenes call that are not
// built yet (screen projectors, notifications, the login confirmation). Their interfaces live in their features' folders under Core/; each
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

// What the stand-ins were asked, in order ("ScreenProjectorManager.Init", "PresentBox.Open").
class ShellStandInLog : public Service<ShellStandInLog> {
 public:
  const std::vector<std::string>& Entries() const { return entries_; }
  void Add(std::string entry);

 private:
  std::vector<std::string> entries_;
};

}  // namespace hv
