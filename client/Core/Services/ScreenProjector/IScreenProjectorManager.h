#pragma once
// IScreenProjectorManager: the world's screen projectors, initialised at start-up. Not
// built yet: the app shell binds a stand-in (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IScreenProjectorManager : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
};

}  // namespace hv
