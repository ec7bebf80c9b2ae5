#pragma once
// Reading the player records that peers send on the room channel. A record's whole
// text (the envelope {"ua","uid","time","data"}) gives its payload, or none when the
// text does not parse or a value is out of range (a non-finite float, a size factor of
// 0 or less, a bone that is no humanoid bone, a rotation beyond ±10 tenths); each
// refusal is logged once, without the peer's text. Integers outside their field's
// width are the mapper's to refuse.
//
//   auto jump = hv::ReadPlayerRecord<hv::SyncPlayerJumpData>(record.GetRawData());
//   if (!jump) return;                       // keep the remote player's state
//   auto move = hv::ReadMoveRecord(record.GetRawData());
//   auto emote = hv::ReadPlayerPayload<hv::EmoteData>(animation.data);
//
// Pure functions, thread-safe (the log is).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"

namespace hv {

// The most of a character's cube text (SyncPlayerInfoData::characterCubeInfo) a viewer
// reads: the worn budget's voxels at their stored two decimals fit well within it. An
// Info record with a longer one is read without it (logged), before any tree is built.
inline constexpr std::size_t kMaxWornCubeTextBytes = 384 * 1024;

// The payload of a record text. T is one of the record types of PlayerRecords.h
// (the Move, VoiceState and Change_PlayerSize payloads have their own readers).
template <class T>
std::optional<T> ReadPlayerRecord(std::string_view recordText);

// A payload record from its own JSON text: the action records inside an Animation
// record's `data` (EmoteData, AttackData, DeadData, ThrowKunaiData, KnockBackData) and
// every type ReadPlayerRecord takes.
template <class T>
std::optional<T> ReadPlayerPayload(std::string_view payloadJson);

// Move: the envelope's string payload read as a movement text.
std::optional<SyncPlayerMoveData> ReadMoveRecord(std::string_view recordText);
// The string payload of a record written as this client writes it ({"ua":..,"uid":..,
// "time":..,"data":"..."} without blanks, the payload printable ASCII with one-letter
// escapes), read without a JSON tree; none for any other form, which the full reader
// then reads. What this reads, the full reader reads alike.
std::optional<std::string> PlainStringPayload(std::string_view recordText);

// VoiceState: the payload is the voice state as decimal text ("0": muted).
std::optional<int32_t> ReadVoiceStateRecord(std::string_view recordText);
std::optional<int32_t> ParseVoiceState(std::string_view text);
std::string VoiceStateText(int32_t voiceState);

// Change_PlayerSize: the payload is the size factor itself; refused unless finite
// and above 0.
std::optional<float> ReadPlayerSizeRecord(std::string_view recordText);

}  // namespace hv
