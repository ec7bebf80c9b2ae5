#include "RemoteConfig/RemoteConfigService.h"

#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"

#include "engine/Core/Debug.h"

namespace hv {

void RemoteConfigService::Initialize() {
  if (isInitialized_) return;
  primary_->Initialize();
  analytics_->Initialize();
  repository_->Initialize();
  // The menu only where it exists (development builds): never made for it elsewhere.
  if (engine::Debug::isDebugBuild()) debugMenu_.Initialize(repository_, debugMenuService_.Get());
  isInitialized_ = true;
}

void RemoteConfigService::Construct(PrimaryRemoteConfigService* primary, AnalyticsRemoteConfigService* analytics,
                                    DeferredAppService<DebugMenuService> debugMenu) {
  primary_ = primary;
  analytics_ = analytics;
  debugMenuService_ = debugMenu;
  // An error thrown here would be lost inside the locator's creation step.
  try {
    Initialize();
  } catch (const std::exception& e) {
    engine::Debug::LogError("Remote configuration is not initialised: {}", e.what());
  }
}

}  // namespace hv
