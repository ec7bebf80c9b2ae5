#pragma once
// DebugConfigService: the named on/off debug switches. A value written in this run
// wins for the rest of the run; a switch that is saved also keeps it in the
// preference store (1 on, 0 off) under its PreferenceKey.

#include "Base/DebugMenu/DebugMenu.h"
#include "Base/ServiceLocator.h"

#include <map>
#include <string>

namespace hv {

class DebugConfigService : public Service<DebugConfigService> {
 public:
  bool IsEnabled(const DebugConfigData& config) const;
  void SetEnabled(const DebugConfigData& config, bool enabled);

  std::map<std::string, bool> configs;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::DebugConfigService, "Halvern.Base.DebugMenu.DebugConfigService", "DebugConfigService")
