/*
 * Adds one binding, the present box dialog's presenter, on top of those BindFortressServices
 * makes.
 */
#include "Core/Shops/ShopBindings.h"

#include "Core/QuarryKnights/QuarryKnightsBindings.h"
#include "Core/Shops/QuarryKnights/QKShopPresenters.h"

namespace hv {

void BindShopServices() {
  BindFortressServices();
  ServiceLocator::Bind<IPresentBoxDialog, QKPresentBoxPresenter>();
}

}  // namespace hv
