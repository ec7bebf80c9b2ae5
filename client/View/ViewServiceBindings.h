#pragma once
// The view layer's interface bindings: IDialogBackKeyService → DialogBackKeyBinding
// (the back-key service's priorities). The app's start-up and the tests that wire like
// it call this before the first Get.
//
//   hv::BindViewServices();

namespace hv {

void BindViewServices();

}  // namespace hv
