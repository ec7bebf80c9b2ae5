#include "Core/QuarryKnights/QuarryKnightsBindings.h"

#include "Core/UI/CoreServiceBindings.h"

namespace hv {

void BindFortressServices() {
  BindCoreServices();
  // The layer's widgets, dialogs and prize display live in their scenes' scopes and
  // bind no interface of their own yet.
}

}  // namespace hv
