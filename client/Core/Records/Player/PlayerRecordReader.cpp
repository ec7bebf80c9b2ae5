#include "Core/Records/Player/PlayerRecordReader.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Records/Socket/PlainJsonCursor.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "engine/Core/Debug.h"

namespace hv {

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const engine::Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const engine::Quaternion& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
bool SizeFactor(float v) { return Finite(v) && v > 0; }

// Why a peer's record cannot be used; null when it can. Records without floats or
// indices have nothing to check.
template <class T>
const char* Refusal(const T&) {
  return nullptr;
}

const char* Refusal(const SyncPlayerCustomizeData& r) {
  if (!r.itemData) return nullptr;
  for (const ItemEquipData::EquipSetting& s : r.itemData->equipSettings) {
    const auto bone = static_cast<int32_t>(s.bone);
    // Bones index the avatar's bone tables; the end marker names none.
    if (bone < 0 || bone >= engine::kHumanoidBoneCount) return "an item's bone is no humanoid bone";
    if (!Finite(s.position) || !Finite(s.rotation) || !Finite(s.scale) || !Finite(s.defaultPosition) ||
        !Finite(s.defaultRotation) || !Finite(s.defaultScale)) {
      return "an item's placement is not finite";
    }
  }
  return nullptr;
}

// An Info record's items are checked one by one (DropBadItems), not here: one bad item
// must not hide the whole peer.
const char* Refusal(const SyncPlayerInfoData& r) {
  if (!Finite(r.weakPointDamageMultiplier)) return "the weak-point multiplier is not finite";
  if (!SizeFactor(r.avatarSize)) return "the avatar size is not a positive number";
  return nullptr;
}

const char* Refusal(const SyncGachaExecutetData& r) {
  return Finite(r.gachaBoxPosition) ? nullptr : "the gacha box position is not finite";
}
const char* Refusal(const SyncChangeHPData& r) {
  return Finite(r.position) ? nullptr : "the damage position is not finite";
}
const char* Refusal(const SyncChangeWeakPointDamageMultiplierData& r) {
  return Finite(r.weakPointDamageMultiplier) ? nullptr : "the weak-point multiplier is not finite";
}
const char* Refusal(const ForceCommand& r) {
  return SizeFactor(r.scale) ? nullptr : "the scale is not a positive number";
}
const char* Refusal(const SyncExpressionData& r) {
  return Finite(r.durationSec) ? nullptr : "the duration is not finite";
}
const char* Refusal(const SyncLipsyncData& r) {
  return Finite(r.volume) && Finite(r.rawVolume) ? nullptr : "a volume is not finite";
}
const char* Refusal(const AttackData& r) {
  return Finite(r.characterRotation) ? nullptr : "the character rotation is not finite";
}

template <class T>
constexpr std::string_view kName = "record";
#define HV_PLAYER_RECORD_NAME(T) \
  template <>                    \
  constexpr std::string_view kName<T> = #T;

// Every payload record a peer may send about a player.
#define HV_PLAYER_RECORDS(X)                 \
  X(SyncPlayerInfoData)                      \
  X(SyncPlayerCustomizeData)                 \
  X(SyncPlayerJumpData)                      \
  X(SyncPlayerAnimationData)                 \
  X(SyncLipsyncData)                         \
  X(SyncExpressionData)                      \
  X(SyncPlayerProfileData)                   \
  X(SyncTwitterProfileData)                  \
  X(SyncChangeAvatarCommand)                 \
  X(SyncChangeHPData)                        \
  X(SyncPlayerStatusData)                    \
  X(SyncChangeTeamIdData)                    \
  X(SyncChangeIsBossData)                    \
  X(ForceCommand)                            \
  X(SyncTwitterFollowRequestData)            \
  X(SyncGachaExecutetData)                   \
  X(SyncChangeScoreData)                     \
  X(SyncChangeWeakPointDamageMultiplierData) \
  X(SyncChangeCharacterCubeInfoData)
#define HV_ANIMATION_PAYLOADS(X) X(EmoteData) X(AttackData) X(DeadData) X(ThrowKunaiData) X(KnockBackData)

HV_PLAYER_RECORDS(HV_PLAYER_RECORD_NAME)
HV_ANIMATION_PAYLOADS(HV_PLAYER_RECORD_NAME)

// The sizes a peer's avatar may take: beyond them a forged size would fill the view or
// vanish (the game's own sizes lie well inside).
constexpr float kMinAvatarSize = 0.1f;
constexpr float kMaxAvatarSize = 10.f;

template <class T>
void Bound(T&) {}
void Bound(SyncPlayerInfoData& r) { r.avatarSize = std::clamp(r.avatarSize, kMinAvatarSize, kMaxAvatarSize); }

// Drops the items that cannot be used, each with a log line.
void DropBadItems(std::vector<SyncPlayerCustomizeData>& items) {
  std::erase_if(items, [](const SyncPlayerCustomizeData& item) {
    const char* why = Refusal(item);
    if (why) engine::Debug::LogWarning("SyncPlayerInfoData: an item dropped: {}", why);
    return why != nullptr;
  });
}

// The record text with the "items" of its payload that do not read as items left out,
// or none when nothing was left out (or the text is no record at all).
std::optional<std::string> WithoutUnreadableItems(std::string_view recordText) {
  nlohmann::json record = nlohmann::json::parse(recordText, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object() || !record.contains("data") || !record["data"].is_object()) return std::nullopt;
  nlohmann::json& items = record["data"]["items"];
  if (!items.is_array()) return std::nullopt;
  const size_t before = items.size();
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& item : items) {
    try {
      (void)engine::RecordJson::FromJson<SyncPlayerCustomizeData>(item.dump());
      kept.push_back(item);
    } catch (const std::exception&) {
      engine::Debug::LogWarning("SyncPlayerInfoData: an item dropped: it does not parse");
    }
  }
  if (kept.size() == before) return std::nullopt;
  items = std::move(kept);
  return record.dump();
}

template <class T>
std::optional<T> Checked(T record) {
  if (const char* why = Refusal(record)) {
    engine::Debug::LogWarning("{} refused: {}", kName<T>, why);
    return std::nullopt;
  }
  Bound(record);
  return record;
}

// The envelope's payload, or none (logged) when the text is not a record of T.
template <class T>
std::optional<T> Envelope(std::string_view recordText, std::string_view name) {
  try {
    return WSSyncData<T>::ConvertTo(recordText);
  } catch (const std::exception&) {
    engine::Debug::LogWarning("{} refused: the record does not parse", name);
    return std::nullopt;
  }
}

}  // namespace

template <class T>
std::optional<T> ReadPlayerRecord(std::string_view recordText) {
  auto payload = Envelope<T>(recordText, kName<T>);
  if (!payload) return std::nullopt;
  return Checked(std::move(*payload));
}

template <>
std::optional<SyncPlayerInfoData> ReadPlayerRecord<SyncPlayerInfoData>(std::string_view recordText) {
  // A cube text past what a worn character needs is cut unread: a tree of half a
  // megabyte of text cost the viewer's frame tens of milliseconds for nothing.
  std::optional<std::string> shortened;
  if (recordText.size() > kMaxWornCubeTextBytes) {
    std::size_t longest = 0;
    shortened = WithoutLongDataString(recordText, "characterCubeInfo", kMaxWornCubeTextBytes, longest);
    if (shortened) {
      // Once a sender and length: a player's Info comes again and again, and more than
      // one reader reads it.
      thread_local std::pair<uint32_t, std::size_t> lastLogged;
      const auto header = ReadRecordHeader(recordText);
      const std::pair<uint32_t, std::size_t> cut{header ? header->uid : 0, longest};
      if (cut != lastLogged) {
        engine::Debug::LogWarning("remote player {}: a cube text of {} bytes refused, more than the {} worn", cut.first,
                                  longest, kMaxWornCubeTextBytes);
        lastLogged = cut;
      }
      recordText = *shortened;
    }
  }
  std::optional<SyncPlayerInfoData> payload;
  try {
    payload = WSSyncData<SyncPlayerInfoData>::ConvertTo(recordText);
  } catch (const std::exception&) {
    // Items that do not read are left out; the rest of the record still counts.
    if (const auto repaired = WithoutUnreadableItems(recordText)) {
      payload = Envelope<SyncPlayerInfoData>(*repaired, kName<SyncPlayerInfoData>);
    } else {
      engine::Debug::LogWarning("{} refused: the record does not parse", kName<SyncPlayerInfoData>);
    }
  }
  if (!payload) return std::nullopt;
  DropBadItems(payload->items);
  return Checked(std::move(*payload));
}

template <class T>
std::optional<T> ReadPlayerPayload(std::string_view payloadJson) {
  try {
    return Checked(engine::RecordJson::FromJson<T>(payloadJson));
  } catch (const std::exception&) {
    engine::Debug::LogWarning("{} refused: the text does not parse", kName<T>);
    return std::nullopt;
  }
}

#define HV_INSTANTIATE_RECORD(T)                                              \
  template std::optional<T> ReadPlayerRecord<T>(std::string_view recordText); \
  template std::optional<T> ReadPlayerPayload<T>(std::string_view payloadJson);
#define HV_INSTANTIATE_PAYLOAD(T) template std::optional<T> ReadPlayerPayload<T>(std::string_view payloadJson);
HV_PLAYER_RECORDS(HV_INSTANTIATE_RECORD)
HV_ANIMATION_PAYLOADS(HV_INSTANTIATE_PAYLOAD)

std::optional<std::string> PlainStringPayload(std::string_view recordText) {
  PlainJsonCursor in{recordText};
  std::underlying_type_t<WSDataType> ua = 0;
  uint32_t uid = 0;
  int64_t time = 0;
  std::string payload;
  if (!in.Literal("{\"ua\":") || !in.Integer(ua) || !in.Literal(",\"uid\":") || !in.Integer(uid) ||
      !in.Literal(",\"time\":") || !in.Integer(time) || !in.Literal(",\"data\":") || !in.String(payload) ||
      !in.Literal("}") || !in.AtEnd()) {
    return std::nullopt;
  }
  return payload;
}

std::optional<SyncPlayerMoveData> ReadMoveRecord(std::string_view recordText) {
  // Every frame brings hundreds: the form this client writes skips the JSON trees.
  if (auto plain = PlainStringPayload(recordText)) return SyncPlayerMoveDataExtension::ConvertTo(*plain);
  auto text = Envelope<std::string>(recordText, "Move record");
  if (!text) return std::nullopt;
  return SyncPlayerMoveDataExtension::ConvertTo(*text);
}

std::optional<int32_t> ParseVoiceState(std::string_view text) {
  int32_t state = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, state);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return state;
}

std::optional<int32_t> ReadVoiceStateRecord(std::string_view recordText) {
  auto text = Envelope<std::string>(recordText, "VoiceState record");
  if (!text) return std::nullopt;
  auto state = ParseVoiceState(*text);
  if (!state) engine::Debug::LogWarning("VoiceState record refused: the state is not a decimal integer");
  return state;
}

std::string VoiceStateText(int32_t voiceState) { return std::to_string(voiceState); }

std::optional<float> ReadPlayerSizeRecord(std::string_view recordText) {
  auto size = Envelope<float>(recordText, "Change_PlayerSize record");
  if (!size) return std::nullopt;
  if (!SizeFactor(*size)) {
    engine::Debug::LogWarning("Change_PlayerSize record refused: the size is not a positive number");
    return std::nullopt;
  }
  return size;
}

}  // namespace hv
