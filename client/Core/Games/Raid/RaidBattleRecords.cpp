/*
 * Turns the text of a peer's room record into typed data, or into nothing when it can't be used. A
 * throw must first parse and then pass the value checks, so a caller holding one needn't repeat
 * them.
 */
#include "Core/Games/Raid/RaidBattleRecords.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Core/Debug.h"

#include <cmath>
#include <exception>

namespace hv {

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

const char* ThrowRefusal(const ThrowData& t) {
  if (!AttackTypeExtension::IsBomb(t.attackType)) return "the attack is no projectile";
  // Has to precede the speed limit: a NaN magnitude compares false with any limit, so it would
  // slip through that check.
  if (!Finite(t.throwVelocity) || !Finite(t.playerPosition) || !Finite(t.playerRotation)) {
    return "a vector is not finite";
  }
  // Exactly 200 still passes, as does a power of 0 below.
  if (t.throwVelocity.magnitude() > kMaxThrowSpeed) return "the throw is faster than any projectile";
  if (t.power < 0) return "the power is negative";
  return nullptr;
}

std::optional<ThrowData> ReadThrowRecord(std::string_view recordText) {
  ThrowData data;
  try {
    // Malformed text surfaces here as an exception, which ends in an empty result instead of
    // reaching the caller.
    data = WSSyncData<ThrowData>::ConvertTo(recordText);
  } catch (const std::exception&) {
    engine::Debug::LogWarning("ThrowData refused: the record does not parse");
    return std::nullopt;
  }
  if (const char* why = ThrowRefusal(data)) {
    engine::Debug::LogWarning("ThrowData refused: {}", why);
    return std::nullopt;
  }
  return data;
}

std::optional<SyncChangeHPData> ReadChangeHpRecord(std::string_view recordText) {
  return ReadPlayerRecord<SyncChangeHPData>(recordText);
}

}  // namespace hv
