#pragma once
// ISoundEffectService: sound effects as the framework asks for them. BindAVServices
// binds it to the audio service; a test registers its fake under this type:
//
//   hv::ServiceLocator::Get<hv::ISoundEffectService>()->PlayPackageCommonSE(3);   // the AudioService
//   hv::ServiceLocator::Add<hv::ISoundEffectService>(new hv::SoundEffectServiceFake());
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>

namespace hv {

class ISoundEffectService : public virtual IServiceBase {
 public:
  // One effect of the package-common sound set, at that set's volume for the id;
  // nothing while audio is not ready or the set has no clip for the id. Raises nothing.
  virtual void PlayPackageCommonSE(int32_t seId) = 0;
  // One effect of the app's own sound set at `volumeScale`, a repeat of the same
  // effect allowed. Raises nothing.
  virtual void PlaySE(int32_t seId, float volumeScale) = 0;
};

}  // namespace hv
