/*
 * Resolves the ads service, preferring one registered under the interface over GFAdsService
 * itself.
 */
#include "GameFramework/GFIAdsService.h"

#include "GameFramework/GFAdsService.h"

namespace hv {

GFIAdsService& GFIAdsService::Current() {
  if (auto* fake = ServiceLocator::Get<GFIAdsService>()) return *fake;
  return *ServiceLocator::Get<GFAdsService>();
}

}  // namespace hv
