/*
 * Computes a facility's hit points from a recorded damage percentage and the time since the hit.
 * Damage lowers the points and records percent and time; Recover recomputes from that record
 * instead of adding to the current value, so calling it often does not speed up mending.
 * SetCondition loads a reported record and runs Recover on it. Damage restarts the clock, so
 * Recover has to run first for the time already passed to count.
 */
#include "Core/Services/QuarryKnights/QKFacilityHealth.h"

#include <algorithm>

namespace hv {

namespace qk_facility {

std::int32_t DamagePercent(std::int32_t currentHp, std::int32_t fullHp) {
  if (fullHp <= 0) return 0;
  // Widened to 64 bits because hit points × 100 can overflow 32. Truncating what is left rounds
  // the damage up: 2 of 3 points gives 66 left, so 34 percent.
  const std::int64_t left = static_cast<std::int64_t>(std::clamp(currentHp, 0, fullHp)) * 100 / fullHp;
  return static_cast<std::int32_t>(100 - left);
}

std::int32_t RecoveryPercent(std::int64_t elapsedMs, std::int32_t recoverTime) {
  if (recoverTime <= 0 || elapsedMs <= 0) return 0;
  // With recoverTime 60, 30000 ms gives 3000 / 60 = 50 percent. The cap keeps a very long absence
  // within 32 bits.
  return static_cast<std::int32_t>(std::min<std::int64_t>((elapsedMs / 10) / recoverTime, 1'000'000));
}

std::int32_t RecoveredHp(std::int32_t fullHp, std::int32_t damagePercent, std::int32_t recoveryPercent) {
  // 200 full points, 40 damage and 15 recovery give 75 percent, so 150.
  const std::int64_t percent = std::clamp<std::int64_t>(std::int64_t{recoveryPercent} + 100 - damagePercent, 0, 100);
  return static_cast<std::int32_t>(std::int64_t{fullHp} * percent / 100);
}

std::int64_t RecoveryDurationMs(std::int32_t recoverTime) { return std::int64_t{std::max(recoverTime, 0)} * 1000; }

std::string TeamIdOf(const std::string& facilityType, std::int32_t level) {
  return facilityType == "Castle" || level != 0 ? kFollowerTeamId : "";
}

}  // namespace qk_facility

// `row_` is declared before `teamId_` and `currentHp_`, so the moved row is in place when they
// read it.
QKFacilityHealth::QKFacilityHealth(proto::FacilityLevel row, std::string facilityType, bool ownedByLocalUser)
    : row_(std::move(row)),
      teamId_(qk_facility::TeamIdOf(facilityType, row_.level())),
      owned_(ownedByLocalUser),
      currentHp_(std::max(row_.hp(), 0)) {}

bool QKFacilityHealth::Damage(std::int32_t power, std::int64_t nowMs) {
  if (!owned_ || !row_.breakable() || broken_ || currentHp_ <= 0 || power <= 0) return false;
  currentHp_ = std::max(0, currentHp_ - power);
  damagedAtMs_ = nowMs;
  damageAtHit_ = DamagePercent();
  broken_ = currentHp_ == 0;
  return true;
}

void QKFacilityHealth::Recover(std::int64_t nowMs) {
  if (damageAtHit_ == 0) return;
  const std::int32_t recovery = qk_facility::RecoveryPercent(nowMs - damagedAtMs_, row_.recovertime());
  if (broken_ && recovery < 100) return;
  broken_ = false;
  currentHp_ = qk_facility::RecoveredHp(row_.hp(), damageAtHit_, recovery);
  // Clearing the record at full health makes later calls return at once.
  if (currentHp_ >= row_.hp()) damageAtHit_ = 0;
}

void QKFacilityHealth::SetCondition(std::int32_t damagePercent, std::int64_t damagedAtMs, std::int64_t nowMs) {
  damageAtHit_ = std::clamp(damagePercent, 0, 100);
  damagedAtMs_ = damagedAtMs;
  currentHp_ = qk_facility::RecoveredHp(row_.hp(), damageAtHit_, 0);
  // A row without hit points is never broken, even at 100 percent damage.
  broken_ = row_.hp() > 0 && damageAtHit_ == 100;
  Recover(nowMs);
}

}  // namespace hv
