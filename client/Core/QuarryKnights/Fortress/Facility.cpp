/*
 * Keeps a facility's record, level row and hit points in step, and moves its object sideways for a
 * moment after a hit. Initialize and later updates both pass through UpdateRecord, while OnUpdate
 * runs recovery and the shake each frame.
 */
#include "Core/QuarryKnights/Fortress/Facility.h"

#include "Core/QuarryKnights/Fortress/FacilityUpgradingEffect.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneObject.h"

#include <chrono>
#include <cmath>

namespace hv {

namespace {
constexpr double kShakeSeconds = 0.3;
constexpr float kShakeMetres = 0.05f;
}  // namespace

void Facility::Initialize(Setup setup, Clock clock) {
  slot_ = std::move(setup.slot);
  kind_ = std::move(setup.kind);
  owned_ = setup.ownedByLocalUser;
  clock_ = std::move(clock);
  proto::UserFacility record;
  if (setup.record) {
    record = std::move(*setup.record);
  } else {
    record.set_modelid(slot_.modelid());
    record.set_facilityid(kind_.facilityid());
  }
  // Without this reset, a second Initialize at the same level would keep the old hit points.
  health_.reset();
  UpdateRecord(std::move(record), std::move(setup.row));
}

void Facility::UpdateRecord(proto::UserFacility record, proto::FacilityLevel row) {
  // Compared before row_ is overwritten below; afterwards the two levels would be equal.
  const bool levelChanged = !health_ || row.level() != row_.level();
  record_ = std::move(record);
  row_ = std::move(row);
  if (levelChanged) health_.emplace(row_, kind_.facilitytype(), owned_);
  if (auto* effect = object().GetComponentInChildren<FacilityUpgradingEffect>(true)) effect->SetActive(IsUpgrading());
}

const std::string& Facility::TeamId() const {
  static const std::string none;
  return health_ ? health_->TeamId() : none;
}

std::int64_t Facility::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool Facility::Damage(std::int32_t power) {
  // A hit during a shake must not save the displaced position as the resting one, or the facility
  // would creep away.
  if (shakeLeft_ <= 0) restPosition_ = transform().localPosition();
  shakeLeft_ = kShakeSeconds;
  return health_ && health_->Damage(power, Now());
}

void Facility::OnUpdate() {
  if (health_) health_->Recover(Now());
  if (shakeLeft_ <= 0) return;
  shakeLeft_ -= engine::Time::deltaTime();
  if (shakeLeft_ <= 0) {
    transform().SetLocalPosition(restPosition_);
    return;
  }
  // The phase falls from at most 0.3 * 60 = 18 radians to 0, a little under three swings.
  const float phase = static_cast<float>(shakeLeft_ * 60.0);
  transform().SetLocalPosition(restPosition_ + engine::Vector3{std::sin(phase) * kShakeMetres, 0, 0});
}

}  // namespace hv
