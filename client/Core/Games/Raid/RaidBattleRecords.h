#pragma once
// The raid's room-channel records as this client reads them from peers: a ThrowBomb
// (ThrowData) and a Change_HP (SyncChangeHPData, Core/Records/Player/PlayerRecords.h).
// A reader refuses (none, logged) what it cannot use: text that does not parse,
// numbers that are not finite, a throw that is no projectile attack or flies faster
// than any projectile can.
//
//   if (auto throwData = hv::ReadThrowRecord(record.rawData)) view->OnlinePlayerBulletAttack(user, *throwData);
//
// Stateless.

#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Player/PlayerRecords.h"

#include <optional>
#include <string_view>

namespace hv {

// Faster than any projectile of the raid (metres per second).
inline constexpr float kMaxThrowSpeed = 200.f;

// Why a thrown projectile cannot be flown; null when it can.
const char* ThrowRefusal(const ThrowData& throwData);
// A whole record text (the envelope with its "data").
std::optional<ThrowData> ReadThrowRecord(std::string_view recordText);
std::optional<SyncChangeHPData> ReadChangeHpRecord(std::string_view recordText);

}  // namespace hv
