#include "GameFramework/GFRemoteDataSwitch.h"

#include "RemoteConfig/PrimaryRemoteConfigService.h"

namespace hv {

// The source is optional here: without one the switch reads as the source's default.
bool GFRemoteDataSwitch::UseRemoteData() const {
  auto* source = ServiceLocator::TryGet<PrimaryRemoteConfigService>();
  return source ? source->UseRemoteData() : PrimaryRemoteConfigService::UseRemoteDataDefault;
}

void GFRemoteDataSwitch::SetUseRemoteData(bool on) {
  ServiceLocator::Get<PrimaryRemoteConfigService>()->SetUseRemoteData(on);
}

}  // namespace hv
