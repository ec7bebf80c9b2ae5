#pragma once
// ILoginConfirmDialog: the deep-link login confirmation dialog: loads and shows it;
// ends once it is shown. Not built yet: the app shell binds a stand-in
// (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

namespace hv {

class ILoginConfirmDialog : public virtual IServiceBase {
 public:
  virtual engine::Task<void> ShowAsync() = 0;
};

}  // namespace hv
