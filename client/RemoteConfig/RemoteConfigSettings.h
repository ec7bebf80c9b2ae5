#pragma once
// RemoteConfigSettings: the built-in settings groups of remote configuration.
// `Common` holds the master switch; `HVCore` (the framework's keys) and `App` (the
// app's keys) each give every key a default, a source and a use-remote flag. The
// repository finds the groups by name in Groups(), where a missing group or table is
// skipped. The registry is a service: tests may change it, and a fresh locator starts
// from the built-in groups again.
//
//   const auto* def = hv::RemoteConfigSettings::HVCore::DefaultParameters().Find(
//       hv::RemoteConfigSettings::HVCore::Keys::AdInterval);   // "30"
//
// Main thread only.

#include "RemoteConfig/ConfigValue.h"
#include "RemoteConfig/OrderedTable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace hv {

// One group as the repository looks it up.
struct RemoteConfigGroup {
  std::optional<ConfigValue> UseRemoteData;
  std::optional<OrderedTable<ConfigValue>> DefaultParameters;
  std::optional<OrderedTable<int32_t>> RemoteTypes;
  std::optional<OrderedTable<bool>> UseRemoteFlags;
};

class RemoteConfigSettings {
 public:
  struct Common {
    static constexpr bool UseRemoteData = true;
  };

  struct HVCore {
    struct Keys {
      static constexpr const char* MinVersionIOS = "MinVersionIOS";
      static constexpr const char* MinVersionAnd = "MinVersionAnd";
      static constexpr const char* FBAbTestId = "FBAbTestId";
      static constexpr const char* GARemoteFlag = "GARemoteFlag";
      static constexpr const char* AdInterval = "AdInterval";
      static constexpr const char* AdIntervalRV = "AdIntervalRV";
      static constexpr const char* BlockOffline = "BlockOffline";
      static constexpr const char* TutorialNum = "TutorialNum";
      static constexpr const char* ReviewNum = "ReviewNum";
    };
    static const OrderedTable<ConfigValue>& DefaultParameters();
    static const OrderedTable<int32_t>& RemoteTypes();
    static const OrderedTable<bool>& UseRemoteFlags();
  };

  struct App {
    struct Keys {
      static constexpr const char* TestBool = "TestBool";
      static constexpr const char* TestInt = "TestInt";
      static constexpr const char* TestString = "TestString";
      static constexpr const char* StageOrderId = "StageOrderId";
      static constexpr const char* StageOrder0 = "StageOrder0";
      static constexpr const char* StageOrder1 = "StageOrder1";
      static constexpr const char* StageOrder2 = "StageOrder2";
      static constexpr const char* StageOrder3 = "StageOrder3";
      static constexpr const char* StageOrder4 = "StageOrder4";
      static constexpr const char* SStageOrderId = "SStageOrderId";
      static constexpr const char* SStageOrder0 = "SStageOrder0";
      static constexpr const char* SStageOrder1 = "SStageOrder1";
      static constexpr const char* SStageOrder2 = "SStageOrder2";
      static constexpr const char* SStageOrder3 = "SStageOrder3";
      static constexpr const char* SStageOrder4 = "SStageOrder4";
    };
    static const OrderedTable<ConfigValue>& DefaultParameters();
    static const OrderedTable<int32_t>& RemoteTypes();
    static const OrderedTable<bool>& UseRemoteFlags();
  };

  // "Common", "HVCore" and "App", built from the holders above.
  static std::map<std::string, RemoteConfigGroup>& Groups();
};

}  // namespace hv
