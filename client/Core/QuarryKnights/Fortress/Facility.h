#pragma once
// Facility: one facility of a fortress island, on the world object of its skyland slot
// (named by the slot's `modelId`). It holds what the island was built from (the slot,
// the facility kind, the owner's record and the row of its level) and its hit points;
// the fortress presenter keeps the record current and decides what it may do.
//
//   auto* facility = slotObject->AddComponent<hv::Facility>();
//   facility->Initialize({slot, kind, row, record, /*ownedByLocalUser=*/true}, clock);
//   if (facility->Damage(power)) ...          // the owner's client lowered its hit points
//
// A slot without a record of its owner stands at level 0. A damaged facility shakes
// briefly on every client. The FacilityUpgradingEffect under it shows while the record
// says an upgrade is under way. Main thread only.

#include "Core/Services/QuarryKnights/QKFacilityHealth.h"

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include "qk-master.pb.h"
#include "qk-user-facility.pb.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hv {

class Facility : public engine::Behaviour {
 public:
  struct Setup {
    proto::SkylandData slot;
    proto::FacilityData kind;
    proto::FacilityLevel row;                   // the row of the record's level (0 without one)
    std::optional<proto::UserFacility> record;  // none: not built yet
    bool ownedByLocalUser = false;
  };
  // Unix milliseconds by the server's clock, for damage and recovery times.
  using Clock = std::function<std::int64_t()>;

  void Initialize(Setup setup, Clock clock);

  const std::string& ModelId() const { return slot_.modelid(); }
  const std::string& FacilityId() const { return kind_.facilityid(); }
  const proto::FacilityData& Kind() const { return kind_; }
  const proto::FacilityLevel& LevelRow() const { return row_; }
  // The owner's record; at level 0 and idle when the slot has none.
  const proto::UserFacility& Record() const { return record_; }
  std::int32_t Level() const { return record_.level(); }
  // The player level from which the slot's facility can be upgraded.
  std::int32_t UnlockLevel() const { return slot_.unlocklevel(); }
  bool IsOwnedByLocalUser() const { return owned_; }
  bool IsUpgrading() const { return record_.isupgrading(); }
  bool IsBroken() const { return health_ && health_->IsBroken(); }
  const std::string& TeamId() const;
  const QKFacilityHealth* Health() const { return health_ ? &*health_ : nullptr; }

  // On a breakable facility that is not broken and has hit points, the owner's client
  // lowers them (never below 0) and it breaks at 0; true when they were lowered. Every
  // client shakes it.
  bool Damage(std::int32_t power);
  // A newer record of this facility (an upgrade reply, a finished upgrade) with the
  // row of its level; the hit points start afresh when the level changed, and the
  // upgrading effect follows the record.
  void UpdateRecord(proto::UserFacility record, proto::FacilityLevel row);

 protected:
  void OnUpdate() override;

 private:
  std::int64_t Now() const;

  proto::SkylandData slot_;
  proto::FacilityData kind_;
  proto::FacilityLevel row_;
  proto::UserFacility record_;
  bool owned_ = false;
  std::optional<QKFacilityHealth> health_;
  Clock clock_;
  double shakeLeft_ = 0;  // seconds
  engine::Vector3 restPosition_;
};

}  // namespace hv
