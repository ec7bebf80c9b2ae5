/*
 * Returns the registered app-update service, or first registers a new AppUpdateService that later
 * calls then share.
 */
#include "GameFramework/GFIAppUpdateService.h"

#include "GameFramework/AppUpdate/AppUpdateService.h"

namespace hv {

GFIAppUpdateService& GFIAppUpdateService::Current() {
  if (auto* service = ServiceLocator::Get<GFIAppUpdateService>()) return *service;
  auto* real = new AppUpdateService();
  ServiceLocator::Add<GFIAppUpdateService>(real);
  return *real;
}

}  // namespace hv
