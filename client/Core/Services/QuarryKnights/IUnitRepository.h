#pragma once
// IUnitRepository: the fortress units' repository as the start-up sees it: Init once the
// title phase is through (UnitRepository). Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IUnitRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
};

}  // namespace hv
