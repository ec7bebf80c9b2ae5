#pragma once
// The world client core's interface bindings, layer by layer from the bottom
// (Core/Bindings), then the in-world interface's own: the voice chat. The app's
// start-up and the tests that wire like it call this before the first Get.
//
//   hv::BindCoreServices();

namespace hv {

void BindCoreServices();

}  // namespace hv
