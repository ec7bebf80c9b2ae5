#pragma once
// PlayerStatusRepository: the local player's status flags (poison, fire), observed by
// the character's effects. Status zones set a flag for a time; that timed clear runs
// here, so it ends on time even when the zone that started it is gone.
//
//   auto* status = hv::PlayerStatusRepository::GetOrCreateInstance();
//   status->StatusDictionary().OnReplaceAsObservable().Subscribe(...);
//   status->SetStatus(hv::PlayerStatusType::Fire, true);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Action/SyncPlayerStatusData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveDictionary.h"

#include <cstdint>
#include <functional>

namespace hv {

class PlayerStatusRepository : public Service<PlayerStatusRepository> {
 public:
  PlayerStatusRepository();
  ~PlayerStatusRepository() override;

  static PlayerStatusRepository* GetOrCreateInstance() { return ServiceLocator::Get<PlayerStatusRepository>(); }

  // None is no flag: setting it does nothing.
  void SetStatus(PlayerStatusType type, bool enable);
  bool GetStatus(PlayerStatusType type) const;
  const engine::ReactiveDictionary<PlayerStatusType, bool>& StatusDictionary() const { return status_; }

  // Sets the flag now and clears it after `seconds` of scaled time, then calls
  // `ended`. The wait belongs to this repository: it outlives the caller and ends
  // only with the repository (then neither the clear nor `ended` runs).
  void SetStatusFor(PlayerStatusType type, float seconds, std::function<void()> ended);

  // Forgets the flags of the area that ends: both are false again, without a replace
  // event, and pending timed clears are dropped. Subscriptions stay.
  void Dispose();

 private:
  static engine::Task<void> ClearAfter(PlayerStatusRepository* self, PlayerStatusType type, float seconds,
                                       std::function<void()> ended, engine::CancellationToken ct);

  engine::ReactiveDictionary<PlayerStatusType, bool> status_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
