#pragma once
// QKFacilityHealth: the hit points of one fortress facility at one level row: damage,
// the broken state, recovery by time and the team the facility fights for. The
// facility component of the fortress scene holds one and adds the shake and effects.
//
//   QKFacilityHealth health(row, facilityType, /*ownedByLocalUser=*/true);
//   if (health.Damage(power, nowMs)) ...              // lowered: report the damage state
//   health.Recover(laterMs);                          // hit points regained since the hit
//
// A level whose `hp` is 0 has no hit points to lose and never breaks; a `recoverTime` of
// 0 regains nothing by time (only the paid repair mends it). Main thread only.

#include "qk-master.pb.h"

#include <cstdint>
#include <string>

namespace hv {

// One damage dealt to a raid minion.
struct DamageData {
  int Damage = 0;
  int AttackerUserId = 0;
  bool IsKilled = false;
};

namespace qk_facility {

inline constexpr const char* kFollowerTeamId = "follower";

// 100 − current × 100 / full (truncated), within 0..100; 0 when `fullHp` is 0.
std::int32_t DamagePercent(std::int32_t currentHp, std::int32_t fullHp);
// (elapsed ms / 10) / recoverTime, each truncated; 0 when recoverTime is 0 or less or
// no time has passed.
std::int32_t RecoveryPercent(std::int64_t elapsedMs, std::int32_t recoverTime);
// full × min(recovery + 100 − damage, 100) / 100.
std::int32_t RecoveredHp(std::int32_t fullHp, std::int32_t damagePercent, std::int32_t recoveryPercent);
// Milliseconds a broken facility at this row stays broken: recoverTime × 1000.
std::int64_t RecoveryDurationMs(std::int32_t recoverTime);
// A castle joins its owner's team even at level 0; other kinds only once built.
std::string TeamIdOf(const std::string& facilityType, std::int32_t level);

}  // namespace qk_facility

class QKFacilityHealth {
 public:
  QKFacilityHealth(proto::FacilityLevel row, std::string facilityType, bool ownedByLocalUser);

  std::int32_t CurrentHp() const { return currentHp_; }
  std::int32_t FullHp() const { return row_.hp(); }
  std::int32_t DamagePercent() const { return qk_facility::DamagePercent(currentHp_, row_.hp()); }
  bool IsBroken() const { return broken_; }
  const std::string& TeamId() const { return teamId_; }
  std::int64_t DamagedAtMs() const { return damagedAtMs_; }

  // On the owner's client, a breakable facility that is not broken and has hit points
  // loses `power` of them (never below 0) and breaks at 0; true when it was lowered.
  bool Damage(std::int32_t power, std::int64_t nowMs);
  // Regains hit points by the time since the latest damage; a broken facility mends
  // only once the recovery reaches 100 percent.
  void Recover(std::int64_t nowMs);
  // Sets a damage state reported for this facility (its percent and time).
  void SetCondition(std::int32_t damagePercent, std::int64_t damagedAtMs, std::int64_t nowMs);

 private:
  proto::FacilityLevel row_;
  std::string teamId_;
  bool owned_ = false;
  std::int32_t currentHp_ = 0;
  std::int32_t damageAtHit_ = 0;  // damage percent when last hit, the base of recovery
  std::int64_t damagedAtMs_ = 0;
  bool broken_ = false;
};

}  // namespace hv
