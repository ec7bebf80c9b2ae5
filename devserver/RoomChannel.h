#pragma once
// RoomChannel: the room server behind "/ws". Each connection is a RoomPeer; its
// presence ("status" frame) names its user's uid and the room it is in. Game records
// ("msg", "chat", "bmsg", "dm") are relayed to the other members of the room (or, for
// "dm", to the connections of the target uid); "echo" is sent back and "time" answered
// with the server's clock.
//
// The sender of a relayed record is always the connection's own presence uid: records
// that carry another "uid" are dropped, records without one get it, and the frame's
// "hn" is replaced. A connection without a presence uid relays nothing. Records that are
// not JSON objects, or nest deeper than kMaxJsonDepth, are dropped too.
//
// A connection is a member of the room of its status and of that room's main room (the
// part before the first "_"), where the world's text chat goes.
//
// Not thread-safe: the server calls it on its network thread only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv::devserver {

class RoomPeer {
 public:
  virtual ~RoomPeer() = default;
  // Queues one text frame to this connection.
  virtual void SendText(std::string text) = 0;
};

struct Presence {
  std::optional<std::uint32_t> uid;  // none until a status with a valid uid
  std::int64_t userId = 0;
  std::string userName;
  std::string room;  // lower-cased; empty when in no room
};

enum class FrameVerdict {
  Handled,  // answered, relayed or dropped
  Invalid,  // not a JSON object with a string "action": close the connection
};

class RoomChannel {
 public:
  void Connect(RoomPeer& peer);
  void Disconnect(RoomPeer& peer);

  FrameVerdict HandleFrame(RoomPeer& from, std::string_view text, std::int64_t serverMs);

  // Sends a notification envelope (its "action" set to "notification") to every
  // connection whose presence uid is `uid`. Returns how many got it.
  int Notify(std::uint32_t uid, const nlohmann::json& envelope);

  std::size_t ConnectionCount() const { return peers_.size(); }
  std::optional<Presence> PresenceOf(const RoomPeer& peer) const;

 private:
  std::unordered_map<RoomPeer*, Presence> peers_;
};

}  // namespace hv::devserver
