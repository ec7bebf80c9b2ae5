/*
 * Turns a player's movement into a record of integers and reads such records back from text.
 * Outgoing floats pass through Encode, which scales each with Tenths and gives up on the first one
 * that does not fit; ToString then produces the JSON. Incoming text is sorted by its first
 * character: JSON goes to the quick FromPlainJson and, if that declines, to the general mapper,
 * while other text goes to FromColonForm. Records from all three readers meet at the Refusal check
 * before ConvertTo hands them out.
 */
#include "Core/Records/Player/SyncPlayerMoveData.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>

#include "Core/Records/Socket/PlainJsonCursor.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

// v times 10 in single precision, rounded half to even (or cut toward zero); false when
// that is not finite or does not fit 32 bits, so the cast below is always defined.
bool Tenths(float v, bool truncate, int32_t& out) {
  const float scaled = v * 10.0f;
  if (!std::isfinite(scaled)) return false;
  float whole = 0;
  if (truncate) {
    whole = std::trunc(scaled);
  } else {
    // By hand rather than nearbyint, which follows whatever rounding mode is set. The
    // fraction is exact; a half goes to the even neighbour, 2 * round(x / 2).
    const bool half = std::fabs(scaled - std::trunc(scaled)) == 0.5f;
    // 0.25 scales to 2.5 and gives 2 * round(1.25) = 2; 0.75 scales to 7.5 and gives 2 *
    // round(3.75) = 8.
    whole = half ? 2 * std::round(scaled / 2) : std::round(scaled);
  }
  // The upper bound is strict because float cannot hold 2147483647 exactly; 2147483648 it can, and
  // that is the first value too large for the cast.
  if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) return false;
  out = static_cast<int32_t>(whole);
  return true;
}

std::optional<SyncPlayerMoveData> Encode(const engine::Vector3& position, const engine::Vector3* velocity,
                                         const engine::Quaternion& rotation, int32_t warpCount, int64_t tmsMs) {
  std::vector<int32_t> pos(3), vel, rot(4);
  const float p[3] = {position.x, position.y, position.z};
  for (int i = 0; i < 3; ++i) {
    if (!Tenths(p[i], false, pos[i])) return std::nullopt;
  }
  // Without a velocity the list stays empty, while a zero velocity still gives three entries, so a
  // reader can tell the two apart.
  if (velocity) {
    vel.resize(3);
    const float v[3] = {velocity->x, velocity->y, velocity->z};
    for (int i = 0; i < 3; ++i) {
      if (!Tenths(v[i], false, vel[i])) return std::nullopt;
    }
  }
  const float q[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  for (int i = 0; i < 4; ++i) {
    if (!Tenths(q[i], true, rot[i])) return std::nullopt;
  }
  return SyncPlayerMoveData(std::move(pos), std::move(vel), std::move(rot), warpCount, tmsMs);
}

// The number must fill the whole field: "12a" stops early and fails, as do "+5", " 5" and a value
// too wide for T. `out` may already be written when this returns false.
template <class T>
bool ParseDecimal(std::string_view field, T& out) {
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, out);
  return !field.empty() && ec == std::errc() && ptr == end;
}

// Fields 0, 4, 8 + 1 and 11 are counted but not read: "a:1:2:3:b:0:0:0:10:c:7:d:99" gives pos
// 1,2,3, rot 0,0,0,10, wc 7 and tms 99. A colon after the last field starts a fourteenth, empty
// one, and the text is refused.
std::optional<SyncPlayerMoveData> FromColonForm(std::string_view text) {
  std::array<std::string_view, SyncPlayerMoveData::SplitCount> fields;
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = text.find(SyncPlayerMoveData::Split, start);
    if (count == fields.size()) return std::nullopt;  // more fields than the form has
    fields[count++] = text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  if (count != fields.size()) return std::nullopt;
  std::vector<int32_t> pos(3), rot(4);
  int32_t wc = 0;
  int64_t tms = 0;
  for (int i = 0; i < 3; ++i) {
    if (!ParseDecimal(fields[1 + i], pos[i])) return std::nullopt;
  }
  for (int i = 0; i < 4; ++i) {
    if (!ParseDecimal(fields[5 + i], rot[i])) return std::nullopt;
  }
  if (!ParseDecimal(fields[10], wc) || !ParseDecimal(fields[12], tms)) return std::nullopt;
  return SyncPlayerMoveData(std::move(pos), {}, std::move(rot), wc, tms);
}

}  // namespace

std::optional<SyncPlayerMoveData> SyncPlayerMoveDataExtension::FromPlainJson(std::string_view text) {
  PlainJsonCursor in{text};
  std::vector<int32_t> pos(3), vel, rot(4);
  int32_t wc = 0;
  int64_t tms = 0;
  // Reads as many integers as `into` already holds, so the caller sizes it first. The opening
  // bracket was consumed with the key; the closing one is consumed here.
  const auto list = [&](std::vector<int32_t>& into) {
    for (std::size_t i = 0; i < into.size(); ++i) {
      if ((i > 0 && !in.Literal(",")) || !in.Integer(into[i])) return false;
    }
    return in.Literal("]");
  };
  if (!in.Literal("{\"pos\":[") || !list(pos) || !in.Literal(",\"vel\":[")) return std::nullopt;
  // An immediate "]" means no velocity. Otherwise the same cursor position must still be at the
  // first number, so a failed Literal may not consume anything.
  if (!in.Literal("]")) {
    vel.resize(3);
    if (!list(vel)) return std::nullopt;
  }
  if (!in.Literal(",\"rot\":[") || !list(rot) || !in.Literal(",\"wc\":") || !in.Integer(wc) ||
      !in.Literal(",\"tms\":") || !in.Integer(tms) || !in.Literal("}") || !in.AtEnd()) {
    return std::nullopt;
  }
  return SyncPlayerMoveData(std::move(pos), std::move(vel), std::move(rot), wc, tms);
}

// FromPlainJson matches this text literally; if the keys or their order change, it declines and
// ConvertTo falls back to the mapper.
std::string SyncPlayerMoveData::ToString() const { return engine::RecordJson::ToJson(*this); }

const char* SyncPlayerMoveData::Refusal() const {
  if (pos.size() != 3) return "the position is not three values";
  if (!vel.empty() && vel.size() != 3) return "the velocity is not three values";
  if (rot.size() != 4) return "the rotation is not four values";
  for (const int32_t r : rot) {
    if (r < -kMaxRotation || r > kMaxRotation) return "a rotation component is out of range";
  }
  return nullptr;
}

std::optional<SyncPlayerMoveData> SyncPlayerMoveDataExtension::ConvertTo(const engine::Vector3& position,
                                                                         const engine::Vector3& velocity,
                                                                         const engine::Quaternion& rotation,
                                                                         int32_t warpCount, int64_t tmsMs) {
  return Encode(position, &velocity, rotation, warpCount, tmsMs);
}

std::optional<SyncPlayerMoveData> SyncPlayerMoveDataExtension::ConvertTo(const engine::Vector3& position,
                                                                         const engine::Quaternion& rotation,
                                                                         int32_t warpCount, int64_t tmsMs) {
  return Encode(position, nullptr, rotation, warpCount, tmsMs);
}

std::optional<SyncPlayerMoveData> SyncPlayerMoveDataExtension::ConvertTo(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::optional<SyncPlayerMoveData> move;
  if (text.front() == '{') {
    move = FromPlainJson(text);
    if (!move) {
      try {
        move = engine::RecordJson::FromJson<SyncPlayerMoveData>(text);
      } catch (const std::exception&) {
        engine::Debug::LogWarning("Move record refused: the JSON form does not parse");
        return std::nullopt;
      }
    }
  } else {
    move = FromColonForm(text);
    if (!move) {
      engine::Debug::LogWarning("Move record refused: not {} decimal fields", SyncPlayerMoveData::SplitCount);
      return std::nullopt;
    }
  }
  // The two hand-written readers fix the list lengths but not the rotation range: a colon form
  // with 11 in field 5 parses and is refused here.
  if (const char* why = move->Refusal()) {
    engine::Debug::LogWarning("Move record refused: {}", why);
    return std::nullopt;
  }
  return move;
}

}  // namespace hv
