#pragma once
// RoomFrames: reading the room channel's frames from outside text, as pure functions,
// so that the relay (RoomChannel) and tests or fuzz targets read them the same way.
//
//   ParsedRoomFrame parsed = ParseRoomFrame(text);
//   if (parsed.result != RoomFrameRead::Ok) ...;              // close the connection
//   RelayPayload payload = ParseRelayPayload(data, senderUid);  // records to send on
//
// A frame is a JSON object with a string "action". A relayed frame's "data" is one
// record, or a batch {"data": [record texts]}; each record is a JSON object. At every
// one of these levels a key named twice is refused: parsers differ in which of the two
// they keep, so the record the server checked would not be the one its receivers read.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

// Frames keep the member order of what the client wrote; answers are written compact,
// as the client finds the action with a search for "action":"<word>" without blanks.
using RoomFrame = nlohmann::ordered_json;

// The record kind ("ua") of a chat line, and the most bytes such a record may have: a
// client cuts a line to 400 UTF-16 units, which with its escapes, name and icon address
// stays far below it, and a receiver would otherwise parse a flood of huge lines.
inline constexpr std::int64_t kTextChatKind = 6;
inline constexpr std::size_t kMaxTextChatRecordBytes = 16u << 10;

enum class RoomFrameRead {
  Ok,
  Malformed,    // not JSON, nested deeper than kMaxJsonDepth, over kMaxRoomJsonElements values,
                // not an object, no string "action"
  RepeatedKey,  // an object in it names a key twice
};

struct ParsedRoomFrame {
  RoomFrameRead result = RoomFrameRead::Malformed;
  RoomFrame frame;     // when Ok
  std::string action;  // when Ok
};

ParsedRoomFrame ParseRoomFrame(std::string_view text);

// Why a record (or a whole batch) was not sent on.
enum class RecordFault {
  NotJson,          // not JSON at all
  TooDeep,          // nested deeper than kMaxJsonDepth
  TooManyValues,    // over kMaxRoomJsonElements values
  NotAnObject,      // JSON, but not an object
  RepeatedKey,      // an object in it names a key twice
  ChatLineTooLong,  // a chat record (kind kTextChatKind) over kMaxTextChatRecordBytes
  UidNotOwned,      // an AI record whose "uid" is missing, not a uid, or not the sender's to own
};
inline constexpr std::size_t kRecordFaults = 7;
// "nested too deep", …: for the server's log.
const char* Describe(RecordFault fault);

// One record as it is sent on for the connection whose presence uid is `senderUid`: the
// text unchanged when its "uid" is already the sender's, otherwise written again with
// the sender's uid in place of what it said (or added). None when it is refused, with
// `fault` saying why: not a JSON object, nested too deeply, too many values, naming a
// key twice, or a chat record longer than kMaxTextChatRecordBytes.
std::optional<std::string> SealRecord(std::string_view text, std::uint32_t senderUid, RecordFault& fault);

struct RelayPayload {
  bool isBatch = false;
  std::vector<std::string> records;  // sealed, in order
  std::size_t refused = 0;           // records (or a whole batch) that were not
  std::array<std::size_t, kRecordFaults> faults{};  // the refused, by RecordFault

  void Refuse(RecordFault fault) {
    ++refused;
    ++faults[static_cast<std::size_t>(fault)];
  }
  // "2 nested too deep, 1 naming a key twice": the refusals by kind, for the log.
  std::string DescribeFaults() const;
};

// The "data" of a relayed frame, sealed for `senderUid`. A batch whose own object names
// a key twice is refused as a whole.
RelayPayload ParseRelayPayload(std::string_view data, std::uint32_t senderUid);

// The "data" of a frame of AI records (sent with "hn" "0"): records are not sealed but
// keep their own "uid", which must be an integer in [1, 2^32 - 1] that `mayOwn` grants
// the sender; records that do not are refused.
RelayPayload ParseAIRelayPayload(std::string_view data, const std::function<bool(std::uint32_t)>& mayOwn);

std::string WriteRoomFrame(const RoomFrame& frame);

}  // namespace hv::devserver
