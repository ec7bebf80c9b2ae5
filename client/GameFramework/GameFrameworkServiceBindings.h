#pragma once
// The game framework's interface bindings: ads, remote configuration, the app update,
// the remote-data switch and the consent flows. The app's start-up and the tests that
// wire like it call this before the first Get.
//
//   hv::BindGameFrameworkServices();

namespace hv {

void BindGameFrameworkServices();

}  // namespace hv
