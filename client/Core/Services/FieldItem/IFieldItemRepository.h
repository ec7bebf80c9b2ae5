#pragma once
// IFieldItemRepository: the field items' repository, initialised at start-up; BindCoreBaseServices
// binds it to FieldItemRepository. Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IFieldItemRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
};

}  // namespace hv
