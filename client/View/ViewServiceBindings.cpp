/*
 * Registers the concrete class behind the back-key interface with ServiceLocator.
 */
#include "View/ViewServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogBackKeyBinding.h"

namespace hv {

void BindViewServices() {
  ServiceLocator::Bind<IDialogBackKeyService, DialogBackKeyBinding>();
}

}  // namespace hv
