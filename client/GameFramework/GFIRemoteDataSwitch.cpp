#include "GameFramework/GFIRemoteDataSwitch.h"

namespace hv {

GFIRemoteDataSwitch& GFIRemoteDataSwitch::Current() {
  if (auto* service = ServiceLocator::Get<GFIRemoteDataSwitch>()) return *service;
  auto* standIn = new GFRemoteDataSwitchStandIn();
  ServiceLocator::Add<GFIRemoteDataSwitch>(standIn);
  return *standIn;
}

}  // namespace hv
