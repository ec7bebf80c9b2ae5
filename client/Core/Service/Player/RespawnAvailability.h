#pragma once
// RespawnAvailability: the reasons that currently block the local character from
// respawning. Respawning is available while no reason is set.
//
//   auto* respawn = hv::ServiceLocator::Get<hv::RespawnAvailability>();
//   respawn->SetRespawnAvailable(false, hv::RespawnAvailability::RespawnAvailableFilters::JumpCount);
//   respawn->IsRespawnAvailable();   // false until that reason is cleared
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <set>

namespace hv {

class RespawnAvailability : public Service<RespawnAvailability> {
 public:
  enum class RespawnAvailableFilters : int32_t {
    Gravity = 0,
    JumpCount = 1,
    SitInChair = 2,
    DozerozRaid = 3,
    Debug = 4,
    Default = 5,
  };

  // false adds the reason, true removes it.
  void SetRespawnAvailable(bool available, RespawnAvailableFilters filter) {
    if (available) {
      filters_.erase(filter);
    } else {
      filters_.insert(filter);
    }
  }
  bool IsRespawnAvailable() const { return filters_.empty(); }
  bool IsBlockedBy(RespawnAvailableFilters filter) const { return filters_.count(filter) > 0; }

 private:
  std::set<RespawnAvailableFilters> filters_;
};

}  // namespace hv
