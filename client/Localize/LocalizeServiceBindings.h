#pragma once
// The localisation layer's interface bindings: ILocalizationService →
// LocalizationService. The app's start-up and the tests that wire like it call this
// before the first Get.
//
//   hv::BindLocalizeServices();

namespace hv {

void BindLocalizeServices();

}  // namespace hv
