#pragma once
// The world client core's interface bindings: the API pipeline's message dialog, the
// server clock's stand-in and the device context. The app's start-up and the tests
// that wire like it call this before the first Get.
//
//   hv::BindCoreServices();

namespace hv {

void BindCoreServices();

}  // namespace hv
