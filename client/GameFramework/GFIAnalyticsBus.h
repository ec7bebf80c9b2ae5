#pragma once
// GFIAnalyticsBus: the framework's way to the analytics event bus, which lives above it:
// the event keys and names, the bus's start with its back ends, and the sends. Bound to
// a stand-in that drops every event until the analytics layer binds the bus.
//
//   auto* bus = hv::ServiceLocator::Get<hv::GFIAnalyticsBus>();
//   bus->Initialize();
//   bus->SendEvent(hv::AnalyticsEventKey::TutorialStart, hv::AnalyticsSettings::NameOf(hv::AnalyticsEventKey::TutorialStart));
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hv {

// Numbered for the code only: what leaves the bus is the member's name and the event name.
enum class AnalyticsEventKey : std::int32_t {
  TutorialStart,
  TutorialComplete,
  PlayStart,
  PlayComplete,
  PlayFail,
  ABTestId,
  ConversionValue,
  ATTStatus,
};

struct AnalyticsSettings {
  // "PlayStart" for PlayStart; empty outside the enumeration.
  static std::string_view KeyName(AnalyticsEventKey key);
  // The event name or name format of each key ("play_start_{0:D3}").
  static const std::map<AnalyticsEventKey, std::string>& AnalyticsEvents();
  static std::string NameOf(AnalyticsEventKey key);
};

class GFIAnalyticsBus : public virtual IServiceBase {
 public:
  // Once: the bus starts waiting for the consent answer.
  virtual void Initialize() = 0;
  // Once: the two back ends, created and subscribed.
  virtual void InitializeBackendServices() = 0;
  virtual void SendEvent(AnalyticsEventKey key, std::string eventName) = 0;
  virtual void SendEvent(AnalyticsEventKey key, std::string eventName, std::int32_t value) = 0;
  // The game-analytics side's A/B test id and variant id joined by "_"; empty while
  // either is unknown.
  virtual std::string GetABTestId() = 0;
  // A paid advertisement impression for the game-analytics side: the mediation SDK's
  // version and the impression record (JSON).
  virtual void ReportAdImpression(const std::string& mediationVersion, const std::string& impressionJson) = 0;
};

class GFAnalyticsBusStandIn : public GFIAnalyticsBus {
 public:
  void Initialize() override {}
  void InitializeBackendServices() override {}
  void SendEvent(AnalyticsEventKey, std::string) override {}
  void SendEvent(AnalyticsEventKey, std::string, std::int32_t) override {}
  std::string GetABTestId() override { return {}; }
  void ReportAdImpression(const std::string&, const std::string&) override {}
};

}  // namespace hv
