/*
 * Puts the present box dialog's binding on top of the fortress layer, bound first.
 */
#include "Core/Bindings/ShopBindings.h"

#include "Core/Bindings/FortressBindings.h"
#include "Core/Presenters/QuarryKnights/QKShopPresenters.h"

namespace hv {

void BindShopServices() {
  BindFortressServices();
  ServiceLocator::Bind<IPresentBoxDialog, QKPresentBoxPresenter>();
}

}  // namespace hv
