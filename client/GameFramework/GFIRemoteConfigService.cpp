/*
 * Looks for a service registered under the interface type first, falls back to the facade, and
 * throws InvalidOperationException when both lookups give null.
 */
#include "GameFramework/GFIRemoteConfigService.h"

#include "GameFramework/GFRemoteConfigService.h"

#include "engine/Core/Exception.h"

namespace hv {

GFIRemoteConfigService& GFIRemoteConfigService::Current() {
  if (auto* service = ServiceLocator::Get<GFIRemoteConfigService>()) return *service;
  auto* facade = ServiceLocator::Get<GFRemoteConfigService>();
  if (!facade) throw engine::InvalidOperationException("The remote configuration facade is not available.");
  return *facade;
}

}  // namespace hv
