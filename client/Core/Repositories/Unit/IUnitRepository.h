#pragma once
// IUnitRepository: the fortress units' repository, initialised at start-up. Not built
// yet: the app shell binds a stand-in (BindShellStandIns). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IUnitRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
};

}  // namespace hv
