#pragma once
// AnalyticsRemoteConfigService: wraps the analytics service's remote configuration,
// whose values that service obtains by itself. Reads give the default until the
// service reports its configuration ready, and always while UseRemoteData is off.
// Development builds get a debug page with the service's A/B test id.
//
//   auto* analytics = hv::ServiceLocator::Get<hv::AnalyticsRemoteConfigService>();
//   int32_t seconds = analytics->GetInt("AdInterval", hv::ConfigValue("30"));
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "RemoteConfig/ConfigValue.h"

#include <cstdint>
#include <string>

namespace hv {

class DebugMenuService;

class AnalyticsRemoteConfigService : public BehaviourService<AnalyticsRemoteConfigService> {
 public:
  static constexpr const char* ABTestEntryName = "Show GA ABTestID";

  // The debug menu comes deferred: only a development build makes it.
  using Dependencies = engine::Deps<DeferredAppService<DebugMenuService>>;
  void Construct(DeferredAppService<DebugMenuService> debugMenu) { debugMenu_ = debugMenu; }

  void Initialize();
  bool IsRemoteDataReady() const;
  bool UseRemoteData() const { return useRemoteData_; }
  void SetUseRemoteData(bool value) { useRemoteData_ = value; }

  // The service's text for the key, with the default's text as its fallback, read by
  // the text rules (no text at all reads as false, 0 or the empty text).
  bool GetBool(const std::string& key, const ConfigValue& defaultValue);
  int32_t GetInt(const std::string& key, const ConfigValue& defaultValue);
  std::string GetString(const std::string& key, const ConfigValue& defaultValue);
  // Test id + "_" + variant id; empty when either is missing.
  std::string GetABTestId() const;

  // "[Package] " + the product name + " RemoteConfig".
  static std::string DebugMenuName();
  void AddDebugMenu();

 protected:
  void OnCreate() override { Initialize(); }

 private:
  DeferredAppService<DebugMenuService> debugMenu_;
  bool isInitialized_ = false;
  bool useRemoteData_ = true;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AnalyticsRemoteConfigService, "Halvern.RemoteConfig.AnalyticsRemoteConfigService",
                     "AnalyticsRemoteConfigService")
