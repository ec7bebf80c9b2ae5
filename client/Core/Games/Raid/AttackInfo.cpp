/*
 * Converts the attack table between JSON text and its typed form, and looks attacks up in it.
 * Reading goes through plain records that hold enums as integers, so that numbers can be checked
 * before they are cast; writing fills the same records in reverse. A failed check throws through
 * Refuse, so a caller gets either a complete table or an exception, not a partial one.
 */
#include "Core/Games/Raid/AttackInfo.h"

#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <cmath>
#include <exception>
#include <string>

namespace hv {

namespace {

// The text form of the table, field for field (a hit's effect template is not data).
struct HitRecord {
  float delay = 0;
  int32_t shape = 0;
  engine::Vector3 range{0, 0, 0};
  engine::Vector3 offset{0, 0, 0};
  float knockBackPower = 0;
  int32_t seType = 0;
};
// The names listed here are the keys of the JSON text, so renaming a field changes the format.
HV_RECORD(HitRecord, delay, shape, range, offset, knockBackPower, seType)

struct PhaseRecord {
  std::vector<HitRecord> hits;
};
HV_RECORD(PhaseRecord, hits)

struct AttackRecord {
  int32_t attackType = static_cast<int32_t>(AttackType::Default);
  int32_t weaponAttribute = 0;
  bool isPlayHitEffect = false;
  std::vector<PhaseRecord> continuousAttackPhases;
};
HV_RECORD(AttackRecord, attackType, weaponAttribute, isPlayHitEffect, continuousAttackPhases)

struct MasterRecord {
  std::vector<AttackRecord> parts;
};
HV_RECORD(MasterRecord, parts)

[[noreturn]] void Refuse(const std::string& why) { throw engine::FormatException("attack master data: " + why); }

// Both limits are inclusive: a delay of 10 passes and 10.5 throws. The finite test is needed
// because NaN compares false with both limits and would slip through.
float Bounded(float v, float low, float high, const char* what) {
  if (!std::isfinite(v) || v < low || v > high) Refuse(std::string(what) + " out of range");
  return v;
}

// Each axis is checked separately from -100 to 100, so negative components are accepted.
engine::Vector3 Bounded(engine::Vector3 v, const char* what) {
  const float m = AttackInfoMasterData::kMaxExtent;
  return {Bounded(v.x, -m, m, what), Bounded(v.y, -m, m, what), Bounded(v.z, -m, m, what)};
}

HitInfo ToHit(const HitRecord& r) {
  // Box marks the highest accepted number. A shape added after it in the enum is refused until
  // this limit is raised; Sleep plays the same part for sounds below.
  if (r.shape < 0 || r.shape > static_cast<int32_t>(HitInfo::Shape::Box)) Refuse("unknown hit shape");
  if (r.seType < 0 || r.seType > static_cast<int32_t>(HitInfo::SEType::Sleep)) Refuse("unknown hit sound");
  HitInfo hit;
  hit.delay = Bounded(r.delay, 0, AttackInfoMasterData::kMaxDelaySeconds, "hit delay");
  hit.shape = static_cast<HitInfo::Shape>(r.shape);
  hit.range = Bounded(r.range, "hit range");
  hit.offset = Bounded(r.offset, "hit offset");
  hit.knockBackPower = Bounded(r.knockBackPower, 0, AttackInfoMasterData::kMaxExtent, "knock-back power");
  hit.seType = static_cast<HitInfo::SEType>(r.seType);
  return hit;
}

}  // namespace

// Type and attribute must both match; there is no fallback to a plain version. The result points
// into parts, so it is valid only while the table lives and parts is not changed.
const AttackInfo* AttackInfoMasterData::GetAttackInfo(AttackType attackType, WeaponAttribute weaponAttribute) const {
  for (const AttackInfoMasterDataPart& part : parts) {
    const hv::AttackInfo& info = part.AttackInfo();
    if (info.attackType == attackType && info.weaponAttribute == weaponAttribute) return &info;
  }
  return nullptr;
}

AttackInfoMasterData AttackInfoMasterData::FromJson(std::string_view text) {
  MasterRecord record;
  try {
    record = engine::RecordJson::FromJson<MasterRecord>(text);
  } catch (const std::exception& e) {
    // Rethrows any parser error as the one exception type that the other checks use, keeping the
    // parser's message.
    Refuse(std::string("does not parse: ") + e.what());
  }
  // Checked before anything is reserved or converted; 256 attacks pass and 257 are refused.
  if (record.parts.size() > kMaxParts) Refuse("too many attacks");
  AttackInfoMasterData master;
  master.parts.reserve(record.parts.size());
  for (const AttackRecord& a : record.parts) {
    if (a.weaponAttribute < 0 || a.weaponAttribute > static_cast<int32_t>(WeaponAttribute::Ice)) {
      Refuse("unknown weapon attribute");
    }
    // Only the upper limit is checked, so an attack with no phases loads, and so does a phase with
    // no hits. Code that takes a combo count modulo the number of phases has to allow for zero.
    if (a.continuousAttackPhases.size() > kMaxPhases) Refuse("too many combo phases");
    hv::AttackInfo info;
    info.attackType = static_cast<AttackType>(a.attackType);
    info.weaponAttribute = static_cast<WeaponAttribute>(a.weaponAttribute);
    info.isPlayHitEffect = a.isPlayHitEffect;
    for (const PhaseRecord& p : a.continuousAttackPhases) {
      if (p.hits.size() > kMaxHits) Refuse("too many hits in a phase");
      ContinuousAttackPhaseInfo phase;
      for (const HitRecord& h : p.hits) phase.hits.push_back(ToHit(h));
      info.continuousAttackPhases.push_back(std::move(phase));
    }
    master.parts.emplace_back(std::move(info));
  }
  return master;
}

// Parts, phases and hits are written in their stored order. That order carries meaning: the first
// matching part wins a lookup, and a phase's position is its combo step.
std::string AttackInfoMasterData::ToJson() const {
  MasterRecord record;
  for (const AttackInfoMasterDataPart& part : parts) {
    const hv::AttackInfo& info = part.AttackInfo();
    AttackRecord a;
    a.attackType = static_cast<int32_t>(info.attackType);
    a.weaponAttribute = static_cast<int32_t>(info.weaponAttribute);
    a.isPlayHitEffect = info.isPlayHitEffect;
    for (const ContinuousAttackPhaseInfo& phase : info.continuousAttackPhases) {
      PhaseRecord p;
      for (const HitInfo& h : phase.hits) {
        // Filled by position, so the values must follow the field order of HitRecord. Swapping
        // range and offset would still compile, as both are vectors.
        p.hits.push_back({h.delay, static_cast<int32_t>(h.shape), h.range, h.offset, h.knockBackPower,
                          static_cast<int32_t>(h.seType)});
      }
      a.continuousAttackPhases.push_back(std::move(p));
    }
    record.parts.push_back(std::move(a));
  }
  return engine::RecordJson::ToJson(record);
}

}  // namespace hv
