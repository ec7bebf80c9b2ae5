/*
 * Parses each client frame, answers echo, time and status frames itself, and relays msg, chat,
 * bmsg and dm frames to other connections. A status frame fills the sender's Presence, which the
 * relay branch then reads to decide whether the sender may speak and who receives. Connect must
 * come before HandleFrame, since an unregistered peer gets Invalid. Content dropped after parsing
 * still yields Handled, so the connection stays open.
 */
#include "devserver/RoomChannel.h"

#include "devserver/RoomFrames.h"

#include "engine/Core/Debug.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace hv::devserver {

namespace {

using Frame = RoomFrame;

// The unsigned char cast matters: std::tolower is undefined for negative values, which bytes
// outside ASCII can have as plain char.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Without an underscore find gives npos and the whole name is kept: "plaza_2" gives "plaza", and
// "plaza" stays as it is.
std::string MainRoom(const std::string& room) { return room.substr(0, room.find('_')); }

// Membership runs one way: a connection in "plaza_2" belongs to "plaza" too, but one in "plaza"
// does not belong to "plaza_2".
bool IsMember(const Presence& p, const std::string& room) {
  return !p.room.empty() && !room.empty() && (p.room == room || MainRoom(p.room) == room);
}

// Only a plain decimal from 1 to 4294967295 passes; "12a" fails on the end check and "4294967296"
// on the range error.
std::optional<std::uint32_t> ParseUid(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

// A missing member and one of another type both read as empty, so a numeric "uid" counts as no
// uid.
std::string StringMember(const Frame& frame, const char* key) {
  auto it = frame.find(key);
  return it != frame.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Write(const Frame& frame) { return WriteRoomFrame(frame); }

std::string BatchText(const std::vector<std::string>& records) {
  Frame batch;
  batch["data"] = records;
  return Write(batch);
}

}  // namespace

void RoomChannel::Connect(RoomPeer& peer, std::int64_t userId) { peers_.try_emplace(&peer).first->second.userId = userId; }

void RoomChannel::Disconnect(RoomPeer& peer) { peers_.erase(&peer); }

std::optional<Presence> RoomChannel::PresenceOf(const RoomPeer& peer) const {
  auto it = peers_.find(const_cast<RoomPeer*>(&peer));
  if (it == peers_.end()) return std::nullopt;
  return it->second;
}

int RoomChannel::Notify(std::uint32_t uid, const nlohmann::json& envelope) {
  Frame frame = Frame::parse(envelope.dump());
  frame["action"] = "notification";
  std::string text = Write(frame);
  int sent = 0;
  for (auto& [peer, presence] : peers_) {
    if (presence.uid == uid) {
      peer->SendText(text);
      ++sent;
    }
  }
  return sent;
}

FrameVerdict RoomChannel::HandleFrame(RoomPeer& from, std::string_view text, std::int64_t serverMs) {
  auto self = peers_.find(&from);
  if (self == peers_.end()) return FrameVerdict::Invalid;
  Presence& presence = self->second;

  ParsedRoomFrame parsed = ParseRoomFrame(text);
  if (parsed.result == RoomFrameRead::RepeatedKey) return FrameVerdict::Refused;
  if (parsed.result != RoomFrameRead::Ok) return FrameVerdict::Invalid;
  const Frame& frame = parsed.frame;
  const std::string& action = parsed.action;

  if (action == "echo") {
    from.SendText(Write(frame));
    return FrameVerdict::Handled;
  }

  if (action == "time") {
    // "diff,<client ms>," (or "diff_debug,...") is answered "diff,<client ms>,<server ms>".
    std::string data = StringMember(frame, "data");
    std::size_t first = data.find(',');
    std::size_t second = first == std::string::npos ? first : data.find(',', first + 1);
    // The second comma must end the text: "diff,123," passes, while "diff,123" and "diff,1,2" go
    // unanswered.
    if (second == std::string::npos || second + 1 != data.size()) return FrameVerdict::Handled;
    std::string kind = data.substr(0, first);
    std::string clientMs = data.substr(first + 1, second - first - 1);
    std::int64_t parsed = 0;
    // The number is parsed only as a check; the answer repeats the client's own digits.
    auto [end, ec] = std::from_chars(clientMs.data(), clientMs.data() + clientMs.size(), parsed);
    if ((kind != "diff" && kind != "diff_debug") || clientMs.empty() || ec != std::errc() ||
        end != clientMs.data() + clientMs.size()) {
      return FrameVerdict::Handled;
    }
    Frame answer;
    answer["action"] = "time";
    answer["data"] = kind + "," + clientMs + "," + std::to_string(serverMs);
    from.SendText(Write(answer));
    return FrameVerdict::Handled;
  }

  if (action == "status") {
    // The frame's own "userId" is not trusted: the token named the account.
    const std::optional<std::uint32_t> uid = ParseUid(StringMember(frame, "uid"));
    const char* refusal = nullptr;
    // The ownership test stands last because try_emplace claims a free uid; a status refused
    // earlier therefore claims nothing.
    if (!uid) {
      refusal = "names no valid uid";
    } else if (presence.uid && presence.uid != uid) {
      refusal = "names another uid than the connection's first";
    } else if (auto owner = uidOwners_.try_emplace(*uid, presence.userId).first; owner->second != presence.userId) {
      refusal = "names a uid of another account";
    }
    if (refusal != nullptr) {
      engine::Debug::Log("devserver: refused a room status of user {}: it {}", presence.userId, refusal);
    } else {
      presence.uid = uid;
      presence.userName = StringMember(frame, "userName");
      // A status without "worldId" empties the room, after which room records are dropped but dm
      // still works.
      presence.room = Lower(StringMember(frame, "worldId"));
    }
    Frame answer;
    answer["action"] = "status";
    answer["success"] = refusal == nullptr;
    from.SendText(Write(answer));
    return FrameVerdict::Handled;
  }

  if (action != "msg" && action != "chat" && action != "bmsg" && action != "dm") {
    // "notification" travels only from the server; other actions are not ours to relay.
    engine::Debug::LogDebug("devserver: ignored room frame with action {}", action);
    return FrameVerdict::Handled;
  }
  if (!presence.uid) return FrameVerdict::Handled;
  const std::uint32_t uid = *presence.uid;
  const std::string room = Lower(StringMember(frame, "room"));
  // For dm the "room" member holds the target uid, so membership does not apply.
  if (action != "dm" && !IsMember(presence, room)) return FrameVerdict::Handled;

  RelayPayload payload = ParseRelayPayload(StringMember(frame, "data"), uid);
  if (payload.refused > 0) {
    engine::Debug::Log("devserver: dropped {} room record(s) of uid {}: not a JSON object, too deep or a key named twice",
                       payload.refused, uid);
  }
  if (payload.records.empty()) return FrameVerdict::Handled;

  Frame out;
  out["action"] = action;
  out["room"] = room;
  out["hn"] = std::to_string(uid);
  if (action == "bmsg") {
    out["data"] = payload.records;
    out["timestamp"] = std::to_string(serverMs);
  } else {
    // Here "data" is a string; a batch is written as JSON text inside it, whereas bmsg carries a
    // real array.
    out["data"] = payload.isBatch ? BatchText(payload.records) : payload.records.front();
  }
  const std::string outText = Write(out);

  std::optional<std::uint32_t> target;
  if (action == "dm") {
    target = ParseUid(room);
    if (!target) return FrameVerdict::Handled;
  }
  for (auto& [peer, other] : peers_) {
    if (peer == &from) continue;
    // A dm reaches the other connections bound to the target uid, and none when that player is
    // away; the sender is skipped even when it names itself.
    bool receives = target ? other.uid == target : IsMember(other, room);
    if (receives) peer->SendText(outText);
  }
  return FrameVerdict::Handled;
}

}  // namespace hv::devserver
