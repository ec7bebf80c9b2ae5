#include "GameFramework/GFIAdsService.h"

namespace hv {

GFIAdsService& GFIAdsService::Current() {
  if (auto* service = ServiceLocator::Get<GFIAdsService>()) return *service;
  auto* standIn = new GFAdsServiceStandIn();
  ServiceLocator::Add<GFIAdsService>(standIn);
  return *standIn;
}

}  // namespace hv
