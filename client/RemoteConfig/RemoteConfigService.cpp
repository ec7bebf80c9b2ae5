#include "RemoteConfig/RemoteConfigService.h"

#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"

#include "engine/Core/Debug.h"

namespace hv {

void RemoteConfigService::Initialize() {
  if (isInitialized_) return;
  ServiceLocator::Get<PrimaryRemoteConfigService>()->Initialize();
  ServiceLocator::Get<AnalyticsRemoteConfigService>()->Initialize();
  repository_->Initialize();
  debugMenu_.Initialize(repository_);
  isInitialized_ = true;
}

void RemoteConfigService::OnCreate() {
  // An error thrown here would be lost inside the locator's creation step.
  try {
    Initialize();
  } catch (const std::exception& e) {
    engine::Debug::LogError("Remote configuration is not initialised: {}", e.what());
  }
}

}  // namespace hv
