#pragma once
// RespawnAvailability: the reasons that currently block respawning after a fall.
// Respawning is available while no reason is set. A reason is either the run's
// (world code, the gravity watch) or held by one character; a character that goes
// takes its own reasons with it, and when the last character goes every reason goes
// (its world is over).
//
//   auto* respawn = hv::ServiceLocator::Get<hv::RespawnAvailability>();
//   respawn->SetRespawnAvailable(false, hv::RespawnAvailability::RespawnAvailableFilters::JumpCount);
//   respawn->IsRespawnAvailable();   // false until that reason is cleared
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"

#include <cstdint>
#include <set>
#include <utility>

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
  // Who holds a reason: a character, or none for the run's own.
  using Owner = const void*;

  // false adds the reason, true removes it (the run's own).
  void SetRespawnAvailable(bool available, RespawnAvailableFilters filter) {
    SetRespawnAvailable(available, filter, nullptr);
  }
  // The same for a reason the owner holds; another owner's hold of it is untouched.
  void SetRespawnAvailable(bool available, RespawnAvailableFilters filter, Owner owner) {
    if (available) {
      blocks_.erase({filter, owner});
    } else {
      blocks_.insert({filter, owner});
    }
  }
  bool IsRespawnAvailable() const { return blocks_.empty(); }
  bool IsBlockedBy(RespawnAvailableFilters filter) const {
    for (const auto& block : blocks_) {
      if (block.first == filter) return true;
    }
    return false;
  }

  // A character that may hold reasons.
  void AddOwner(Owner owner) { owners_.insert(owner); }
  // The character is gone: its reasons go; after the last one, every reason goes.
  void ReleaseOwner(Owner owner) {
    if (owners_.erase(owner) == 0) return;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
      it = (owners_.empty() || it->second == owner) ? blocks_.erase(it) : std::next(it);
    }
  }

  // Subscriptions that live as long as the run's respawn rules (the gravity watch).
  engine::CompositeDisposable& Watches() { return watches_; }

 private:
  std::set<std::pair<RespawnAvailableFilters, Owner>> blocks_;
  std::set<Owner> owners_;
  engine::CompositeDisposable watches_;
};

}  // namespace hv
