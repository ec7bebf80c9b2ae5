#include "GameFramework/GFAnalyticsService.h"

#include "GameFramework/GFRemoteConfigService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"

namespace hv {

void GFAnalyticsService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  startedAt_ = engine::Time::realtimeSinceStartup();
  abTestSubscription_ = ServiceLocator::Get<GFRemoteConfigService>()->OnABTestIdChangedAsObservable().Subscribe(
      [](int32_t id) { engine::Debug::Log("Remote A/B test id {}", id); });
}

double GFAnalyticsService::PlaySeconds() const {
  return initialized_ ? engine::Time::realtimeSinceStartup() - startedAt_ : 0.0;
}

}  // namespace hv
