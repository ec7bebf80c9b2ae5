#pragma once
// The room channel's frames: the client writes the socket schema's request messages in
// the protobuf mapping with the spaced layout ({ "action": "echo", "room": "", … }),
// and reads the compact frames of the server ("action":"bmsg") by their action first.
//
//   std::string text = hv::RoomChannelFrames::Write(echoRequest);
//   if (auto action = hv::RoomChannelFrames::FindAction(text)) { ... }
//   auto reply = hv::RoomChannelFrames::Read<socket::EchoResponse>(text);  // FormatException on bad text
//
// Stateless; any thread.

#include "engine/Data/Proto/ProtoJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class RoomChannelFrames {
 public:
  // Every plain field is written, optional fields exactly when set, in field-number order.
  static std::string Write(const google::protobuf::Message& message);

  // Reads a frame into T: unknown members are skipped, nesting is bounded (10 levels).
  // Throws engine::FormatException for text that is not a T.
  template <class T>
  static T Read(std::string_view text) {
    return engine::ProtoJson::Parse<T>(text, ParseOptions());
  }

  // The action of a server frame: the first `"action":"<word>"` in the text, written
  // without blanks; none when there is no such member. The text is not parsed, so a
  // frame is classified before any JSON work.
  static std::optional<std::string_view> FindAction(std::string_view text);

  // The "action" member of the frame's outermost object, read by parsing it; none when
  // the text is not a JSON object or the member is not a text.
  static std::optional<std::string> ReadTopLevelAction(std::string_view text);

  // A relayed frame ("bmsg", "msg", "chat", "dm") read in one pass: its room, its data
  // texts (a "bmsg" carries a list, the others one text), the server's sender stamp
  // ("hn": the sending connection's uid in decimal; "userId": its account) and its operator mark
  // ("operator": true), and its AI mark ("ai": true: every record speaks for an AI uid
  // the sending connection owns, by the server's word). None when the text is not a JSON object or a member has the
  // wrong kind; a missing room or data reads as empty, a missing or malformed stamp
  // as none.
  struct RelayedFrame {
    std::string room;
    std::vector<std::string> data;
    std::optional<uint32_t> senderUid;
    std::optional<int64_t> senderUserId;
    bool fromOperator = false;
    bool fromAI = false;
  };
  static std::optional<RelayedFrame> ReadRelayed(std::string_view text, bool dataIsList);

  static engine::ProtoJsonParseOptions ParseOptions();
};

}  // namespace hv
