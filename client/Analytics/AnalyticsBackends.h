#pragma once
// The two analytics back ends on the bus's streams: each keeps the events its allow-list
// names and hands them to its SDK. Nothing reaches an SDK without consent: events wait
// only for the consent answer and go over in their order once it is a consent; a
// refusal drops them, and an event recorded while consent is refused (at start-up or
// withdrawn later in the privacy settings) is dropped at once, so a later opt-in sends
// only what comes after it. An SDK is started only once the user has consented.
//
//   hv::ServiceLocator::Get<hv::EventLogAnalyticsService>()->Initialize();
//   hv::ServiceLocator::Get<hv::ProgressionAnalyticsService>()->Initialize();
//
// Main thread only.

#include "Analytics/AnalyticsService.h"
#include "Analytics/AnalyticsSdks.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "GameFramework/GFIConsentServices.h"

#include "engine/Reactive/Disposable.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct AnalyticsEventFilterSettings {
  std::vector<AnalyticsEventKey> EnabledAnalyticsEventKeys;
  // False for an empty key; else whether the key names a listed member.
  bool FilterEvents(const std::string& key) const;

  static const AnalyticsEventFilterSettings& EventLog();
  static const AnalyticsEventFilterSettings& Progression();
};

// What the back ends share: the consent switch and the events held for it.
class ConsentGatedBackend : public IDisposable {
 public:
  ConsentGatedBackend(AnalyticsService* bus, GFIConsentServices* consent) : bus_(bus), consent_(consent) {}
  ~ConsentGatedBackend() override { subscriptions_.Dispose(); }
  void Dispose() override { subscriptions_.Dispose(); }
  bool IsInitialized() const { return isInitialized_; }
  bool IsPrepared() const { return isPrepared_; }
  bool IsOptIn() const { return isOptIn_; }
  // Events waiting for the consent answer.
  size_t HeldCount() const { return held_.size(); }

 protected:
  void Subscribe(const AnalyticsEventFilterSettings& filter);
  // The SDK's switch; first turned on once the user consents.
  virtual void ApplyConsent(bool optIn) = 0;
  virtual void Forward(const AnalyticsEventInfo<engine::Unit>& info) = 0;
  virtual void Forward(const AnalyticsEventInfo<std::int32_t>& info) = 0;
  void Hold(std::function<void()> send);

  bool isInitialized_ = false;
  engine::CompositeDisposable subscriptions_;

 private:
  void OnConsent(bool optIn);
  AnalyticsService* bus_;
  GFIConsentServices* consent_;
  bool isPrepared_ = false;
  bool isOptIn_ = false;
  std::deque<std::function<void()>> held_;
};

class EventLogAnalyticsService : public Service<EventLogAnalyticsService>, public ConsentGatedBackend {
 public:
  using Dependencies =
      engine::Deps<AppService<AnalyticsService>, AppService<GFIConsentServices>, AppService<IEventLogSdk>>;
  EventLogAnalyticsService(AnalyticsService* bus, GFIConsentServices* consent, IEventLogSdk* sdk)
      : ConsentGatedBackend(bus, consent), sdk_(sdk) {}
  void Initialize();
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const std::string& paramName, std::int32_t paramValue);

 protected:
  void ApplyConsent(bool optIn) override;
  void Forward(const AnalyticsEventInfo<engine::Unit>& info) override;
  void Forward(const AnalyticsEventInfo<std::int32_t>& info) override;

 private:
  IEventLogSdk* sdk_;
};

class ProgressionAnalyticsService : public Service<ProgressionAnalyticsService>, public ConsentGatedBackend {
 public:
  using Dependencies = engine::Deps<AppService<AnalyticsService>, AppService<GFIConsentServices>,
                                    AppService<IGameAnalyticsSdk>, AppService<DebugMenuService>>;
  ProgressionAnalyticsService(AnalyticsService* bus, GFIConsentServices* consent, IGameAnalyticsSdk* sdk,
                              DebugMenuService* debugMenu)
      : ConsentGatedBackend(bus, consent), sdk_(sdk), debugMenu_(debugMenu) {}
  void Initialize();
  // Design event, then the progression and ad events the name carries.
  void SendEvent(const std::string& eventName);
  // Design event with the value, then the progression event.
  void SendEvent(const std::string& eventName, std::int32_t eventValue);
  std::string DebugPageTitle() const;

 protected:
  void ApplyConsent(bool optIn) override;
  void Forward(const AnalyticsEventInfo<engine::Unit>& info) override;
  void Forward(const AnalyticsEventInfo<std::int32_t>& info) override;

 private:
  void SendProgressEvent(const std::string& eventName);
  void SendAdEvent(const std::string& eventName);
  void AddDebugPage();
  IGameAnalyticsSdk* sdk_;
  DebugMenuService* debugMenu_;
  bool sdkStarted_ = false;
};

void BindAnalyticsServices();

}  // namespace hv
