#pragma once
// SyncPlayerAnimationData: the payload of a player's Animation record on the room
// channel: which animation starts, when, and the action's own record as JSON text
// in `data` (EmoteData, AttackData, DeadData, ThrowKunaiData or KnockBackData by
// `type`; empty for kinds without one).
//
//   hv::AttackData attack(rotation, hv::AttackType::SakuyaSword, hv::WeaponAttribute::Fire, 0, 10, seed);
//   hv::SyncPlayerAnimationData record(hv::PlayerAnimationType::Attack, nowMs, engine::RecordJson::ToJson(attack));
//
// Plain values.

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"

#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"

#include <cstdint>
#include <string>

namespace hv {

enum class PlayerAnimationType : int32_t {
  NormalMovement = 0,
  Emote = 1,
  SitInChair = 2,
  Attack = 3,
  Dead = 4,
  ThrowKunai = 5,
  KnockBack = 6,
};

struct SyncPlayerAnimationData {
  PlayerAnimationType type = PlayerAnimationType::NormalMovement;
  int64_t tms = 0;
  std::string data;

  SyncPlayerAnimationData() = default;
  SyncPlayerAnimationData(PlayerAnimationType type_, int64_t tms_, std::string data_)
      : type(type_), tms(tms_), data(std::move(data_)) {}
};
HV_RECORD(SyncPlayerAnimationData, type, tms, data)

struct AttackData {
  engine::Quaternion characterRotation{0.f, 0.f, 0.f, 0.f};
  AttackType attackType = static_cast<AttackType>(0);
  WeaponAttribute weaponAttribute = WeaponAttribute::None;
  int32_t continuousAttackPhase = 0;
  int32_t power = 0;
  // Makes the receivers' random choices match the sender's.
  int32_t randomSeed = 0;
  int32_t dataId = 0;

  AttackData() = default;
  // Draws `dataId` from the engine's random source, so each attack is told apart.
  AttackData(engine::Quaternion characterRotation, AttackType attackType, WeaponAttribute weaponAttribute,
             int32_t continuousAttackPhase, int32_t power, int32_t randomSeed);
};
HV_RECORD(AttackData, characterRotation, attackType, weaponAttribute, continuousAttackPhase, power, randomSeed, dataId)

enum class DeathType : int32_t { Dozeroz = 0, Rirozaz = 1, Minion = 2, QKPlayer = 3 };

struct DeadData {
  int32_t dataId = 0;
  DeathType deathType = DeathType::Dozeroz;
  bool isFront = false;
  bool isBlowAway = false;
};
HV_RECORD(DeadData, dataId, deathType, isFront, isBlowAway)

struct EmoteData {
  std::string id;
  std::string name;
  int32_t counter = 0;
};
HV_RECORD(EmoteData, id, name, counter)

struct KnockBackData {
  int32_t dataId = 0;
  bool isBlowAway = false;
  bool isFront = false;
};
HV_RECORD(KnockBackData, dataId, isBlowAway, isFront)

struct ThrowKunaiData {
  std::string id;
  bool isPowerUp = false;
};
HV_RECORD(ThrowKunaiData, id, isPowerUp)

}  // namespace hv
