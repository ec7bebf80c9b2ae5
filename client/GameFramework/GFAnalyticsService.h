#pragma once
// GFAnalyticsService: the framework's face of analytics. Initialize brings up the event
// bus and its two back ends (GFIAnalyticsBus) and starts the one report the app sends by
// itself: the A/B-test group, decided once per run at a 5-second check when the remote
// flag "GARemoteFlag" asks for it.
//
//   hv::ServiceLocator::Get<hv::GFAnalyticsService>()->Initialize();
//
// The check lives as long as the service. Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFRemoteConfigService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <cstdint>

namespace hv {

class GFAnalyticsService : public Service<GFAnalyticsService>, public IDisposable {
 public:
  static constexpr double ABTestCheckIntervalSec = 5.0;

  using Dependencies = engine::Deps<AppService<GFIAnalyticsBus>, AppService<GFRemoteConfigService>>;
  GFAnalyticsService(GFIAnalyticsBus* bus, GFRemoteConfigService* remote) : bus_(bus), remote_(remote) {}

  ~GFAnalyticsService() override { lifetime_.Cancel(); }
  // Once per run.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  bool IsABTestDecided() const { return abTestDecided_; }
  void Dispose() override { lifetime_.Cancel(); }

  void SendEventForTutorialStart();
  void SendEventForTutorialComplete();
  void SendEventForPlayStart(std::int32_t level);
  void SendEventForPlayComplete(std::int32_t level);
  void SendEventWithConversionValue(std::int32_t conversionValue);
  void SendEventWithATTAuthorizationStatus(std::int32_t status);

 private:
  engine::Task<void> CheckABTestAsync(engine::CancellationToken ct);
  void OnABTestTick();
  GFIAnalyticsBus& Bus() const { return *bus_; }

  GFIAnalyticsBus* bus_;
  GFRemoteConfigService* remote_;

  bool initialized_ = false;
  bool abTestDecided_ = false;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
