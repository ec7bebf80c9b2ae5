#include "GameFramework/GFIConsentServices.h"

namespace hv {

GFIConsentServices& GFIConsentServices::Current() {
  if (auto* service = ServiceLocator::Get<GFIConsentServices>()) return *service;
  auto* standIn = new GFConsentServicesStandIn();
  ServiceLocator::Add<GFIConsentServices>(standIn);
  return *standIn;
}

}  // namespace hv
