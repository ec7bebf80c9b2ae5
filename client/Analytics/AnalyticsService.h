#pragma once
// AnalyticsService: the analytics event bus. It names the events, holds every send back
// until the consent question is settled, then publishes it on a replaying stream of its
// kind (without a value, or with an integer); the back ends subscribe to these streams
// and to the consent answer. It talks to no SDK itself.
//
//   auto* bus = hv::ServiceLocator::Get<hv::AnalyticsService>();
//   bus->Initialize();
//   bus->SendEventForPlayStart(7);    // "play_start_007", published once prepared
//
// The streams hold every event of the run. Main thread only.

#include "Analytics/AnalyticsSdks.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFIConsentServices.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <cstdint>
#include <string>

namespace hv {

class EventLogAnalyticsService;
class ProgressionAnalyticsService;

template <class T>
struct AnalyticsEventInfo {
  std::string Key;
  std::string Name;
  T Value{};
};

class AnalyticsService : public Service<AnalyticsService>, public GFIAnalyticsBus, public IDisposable {
 public:
  // The back ends come deferred: they take this bus, and start when it says so.
  using Dependencies = engine::Deps<AppService<GFIConsentServices>, AppService<IGameAnalyticsSdk>,
                                    DeferredAppService<EventLogAnalyticsService>,
                                    DeferredAppService<ProgressionAnalyticsService>>;
  AnalyticsService(GFIConsentServices* consent, IGameAnalyticsSdk* sdk,
                   DeferredAppService<EventLogAnalyticsService> eventLog,
                   DeferredAppService<ProgressionAnalyticsService> progression);
  ~AnalyticsService() override { lifetime_.Cancel(); }
  void Dispose() override { lifetime_.Cancel(); }

  void Initialize() override;
  void InitializeBackendServices() override;
  bool IsPrepared() const { return hasConfirmed_ && isInitialized_; }

  engine::Observable<bool> OnPreparedAsObservable() const { return onPrepared_.AsObservable(); }
  engine::Observable<AnalyticsEventInfo<engine::Unit>> OnEventRequestedAsObservable() const {
    return onEventRequested_.AsObservable();
  }
  engine::Observable<AnalyticsEventInfo<std::int32_t>> OnEventWithIntRequestedAsObservable() const {
    return onEventWithIntRequested_.AsObservable();
  }

  void SendEvent(AnalyticsEventKey key);
  void SendEvent(AnalyticsEventKey key, std::int32_t value);
  void SendEvent(AnalyticsEventKey key, std::string eventName) override;
  void SendEvent(AnalyticsEventKey key, std::string eventName, std::int32_t value) override;
  void SendEventForTutorialStart() { SendEvent(AnalyticsEventKey::TutorialStart); }
  void SendEventForTutorialComplete() { SendEvent(AnalyticsEventKey::TutorialComplete); }
  void SendEventForPlayStart(std::int32_t level);
  void SendEventForPlayComplete(std::int32_t level);
  void SendEventForPlayFail(std::int32_t level);

  std::string GetABTestId() override;
  void ReportAdImpression(const std::string& mediationVersion, const std::string& impressionJson) override;

 private:
  engine::Task<void> PrepareForGDPRConsentAsync(engine::CancellationToken alive);
  engine::Task<void> PublishWhenPreparedAsync(AnalyticsEventInfo<engine::Unit> info, engine::CancellationToken ct);
  engine::Task<void> PublishWithIntWhenPreparedAsync(AnalyticsEventInfo<std::int32_t> info, engine::CancellationToken ct);

  GFIConsentServices* consent_;
  IGameAnalyticsSdk* sdk_;
  DeferredAppService<EventLogAnalyticsService> eventLog_;
  DeferredAppService<ProgressionAnalyticsService> progression_;
  bool isInitialized_ = false;
  bool hasConfirmed_ = false;
  bool backendsInitialized_ = false;
  engine::ReplaySubject<bool> onPrepared_;
  engine::ReplaySubject<AnalyticsEventInfo<engine::Unit>> onEventRequested_;
  engine::ReplaySubject<AnalyticsEventInfo<std::int32_t>> onEventWithIntRequested_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
