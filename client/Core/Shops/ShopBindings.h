#pragma once
// BindShopServices: binds the interfaces the shops' layer serves after those of the
// layers below it (BindFortressServices): the present box opener. The app's shell calls
// it in place of BindFortressServices.

namespace hv {

void BindShopServices();

}  // namespace hv
