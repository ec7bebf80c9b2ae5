#include "GameFramework/GFIRemoteConfigService.h"

namespace hv {

GFIRemoteConfigService& GFIRemoteConfigService::Current() {
  if (auto* service = ServiceLocator::Get<GFIRemoteConfigService>()) return *service;
  auto* standIn = new GFRemoteConfigServiceStandIn();
  ServiceLocator::Add<GFIRemoteConfigService>(standIn);
  return *standIn;
}

}  // namespace hv
