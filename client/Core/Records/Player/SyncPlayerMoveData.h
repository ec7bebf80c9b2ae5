#pragma once
// SyncPlayerMoveData: the Move record of the room channel: a player's position,
// velocity and rotation in tenths, its warp count and the server time of the sample.
// Peers carry it as a movement text, either the record's JSON (this client writes
// only that form) or the colon form of 13 fields that other writers on the channel use.
//
//   auto move = hv::SyncPlayerMoveDataExtension::ConvertTo(pivot, velocity, rotation, warpCount, nowMs);
//   if (move) sender.SetMoveData(move->ToString());   // {"pos":[2,18,-2],"vel":[0,0,0],...}
//   auto read = hv::SyncPlayerMoveDataExtension::ConvertTo(text);   // none: drop the text
//
// Plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace hv {

class SyncPlayerMoveData {
 public:
  // The colon form: field separator and field count.
  static constexpr char Split = ':';
  static constexpr int SplitCount = 13;
  // Rotation components are a unit quaternion times 10, cut toward zero.
  static constexpr int32_t kMaxRotation = 10;

  SyncPlayerMoveData() = default;
  // `vel` empty: a record without velocity (the colon form, or a sender that has none).
  SyncPlayerMoveData(std::vector<int32_t> pos_, std::vector<int32_t> vel_, std::vector<int32_t> rot_, int32_t wc_,
                     int64_t tms_)
      : pos(std::move(pos_)), vel(std::move(vel_)), rot(std::move(rot_)), wc(wc_), tms(tms_) {}

  // Three values (x, y, z) in world units times 10.
  const std::vector<int32_t>& Position() const { return pos; }
  // Three values in units per second times 10, or none.
  const std::vector<int32_t>& Velocity() const { return vel; }
  bool HasVelocity() const { return !vel.empty(); }
  // Four values (x, y, z, w) times 10.
  const std::vector<int32_t>& Rotation() const { return rot; }
  int32_t WarpCount() const { return wc; }
  int64_t Tms() const { return tms; }

  // The record's JSON text: the movement text this client sends. Without velocity,
  // "vel" is an empty list.
  std::string ToString() const;

  // Why a record cannot be replayed (a position or rotation of the wrong length, a
  // velocity neither absent nor of three values, a rotation component beyond ±10);
  // null when it can.
  const char* Refusal() const;

  HV_RECORD_FIELDS(pos, vel, rot, wc, tms)

 private:
  // Named as their JSON keys: the mapper writes a field under its own name.
  std::vector<int32_t> pos;
  std::vector<int32_t> vel;
  std::vector<int32_t> rot;
  int32_t wc = 0;
  int64_t tms = 0;
};

struct SyncPlayerMoveDataExtension {
  SyncPlayerMoveDataExtension() = delete;

  // Position and velocity times 10 in single precision, rounded half to even; rotation
  // times 10, cut toward zero. None when a value is not finite or its tenths do not fit
  // 32 bits (nothing sensible to send). `tmsMs`: the server clock now
  // (IUnixtimeService::UnixtimeMsecOnServer); the data layer does not read services.
  static std::optional<SyncPlayerMoveData> ConvertTo(const engine::Vector3& position, const engine::Vector3& velocity,
                                                     const engine::Quaternion& rotation, int32_t warpCount,
                                                     int64_t tmsMs);
  // The same without velocity.
  static std::optional<SyncPlayerMoveData> ConvertTo(const engine::Vector3& position,
                                                     const engine::Quaternion& rotation, int32_t warpCount,
                                                     int64_t tmsMs);

  // A movement text: JSON when it begins with "{", else the colon form (exactly 13
  // fields; 1-3 pos, 5-8 rot, 10 wc, 12 tms, decimal integers; no velocity). None for
  // an empty text (silently: an Info before the first movement), and, with a log line,
  // for a text that does not parse or whose values are out of range.
  static std::optional<SyncPlayerMoveData> ConvertTo(std::string_view text);
  // The JSON form exactly as this client writes it (the keys in order, no blanks, plain
  // integers within their fields' widths, "vel" empty or of three) read without a JSON
  // tree; none for any other text, which ConvertTo then reads in full. What this reads,
  // the full reader reads alike. Not checked against Refusal.
  static std::optional<SyncPlayerMoveData> FromPlainJson(std::string_view text);
};

}  // namespace hv
