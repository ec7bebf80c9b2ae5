#include "AV/StandInSoundEffectService.h"

namespace hv {

ISoundEffectService& ISoundEffectService::Current() {
  if (auto* service = ServiceLocator::Get<ISoundEffectService>()) return *service;
  auto* standIn = new StandInSoundEffectService();
  ServiceLocator::Add<ISoundEffectService>(standIn);
  return *standIn;
}

}  // namespace hv
