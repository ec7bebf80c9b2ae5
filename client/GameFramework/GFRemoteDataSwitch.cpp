#include "GameFramework/GFRemoteDataSwitch.h"

#include "RemoteConfig/PrimaryRemoteConfigService.h"

namespace hv {

// The source is optional here: without one the switch reads as the source's default.
bool GFRemoteDataSwitch::UseRemoteData() const {
  // Read where it exists: the default stands until the remote configuration is made.
  auto* source = ServiceLocator::TryGet<PrimaryRemoteConfigService>();
  return source ? source->UseRemoteData() : PrimaryRemoteConfigService::UseRemoteDataDefault;
}

void GFRemoteDataSwitch::SetUseRemoteData(bool on) {
  primary_->SetUseRemoteData(on);
}

}  // namespace hv
