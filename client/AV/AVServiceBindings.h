#pragma once
// The audio-visual layer's interface bindings: the app's start-up and the tests that
// wire like it call this once, before the first Get.
//
//   hv::BindAVServices();
//   hv::ServiceLocator::Get<hv::ISoundEffectService>()->PlaySE(3, 1.f);   // the AudioService

namespace hv {

// ISoundEffectService → AudioService, IVibrationService → VibrationService.
void BindAVServices();

}  // namespace hv
