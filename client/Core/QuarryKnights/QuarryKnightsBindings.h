#pragma once
// BindFortressServices: binds the interfaces of the fortress game's interface layer
// after all of Core's below it (BindCoreServices), so that a test of this layer is
// wired as the app is. The app's shell calls it in place of BindCoreServices.

namespace hv {

void BindFortressServices();

}  // namespace hv
