#pragma once
// RoomChannel: the room server behind "/ws". Each connection is a RoomPeer of one
// account (the upgrade carried its access token); its presence ("status" frame) names
// the uid it plays as and the room it is in. Game records ("msg", "chat", "bmsg", "dm")
// are relayed to the other members of the room (or, for "dm", to the connections of the
// target uid); "echo" is sent back and "time" answered with the server's clock.
//
// The first status with a valid uid binds the connection to that uid, and the uid to
// the connection's account for as long as the server runs: a later status naming
// another uid, or a uid of another account, is refused ("success": false) and changes
// nothing. The sender of a relayed record is always the
// bound uid: it is written into every record in place of what the record says, and the
// frame's "hn" is replaced. A connection without a uid relays nothing. Records that are
// not JSON objects, nest deeper than kMaxJsonDepth or name a key twice are dropped (the
// rest of a batch goes on); frames that name a key twice close the connection
// (RoomFrames.h reads both).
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
  std::int64_t userId = 0;           // the account of the connection's token
  std::optional<std::uint32_t> uid;  // none until a status with a valid uid, then fixed
  std::string userName;
  std::string room;  // lower-cased; empty when in no room
};

enum class FrameVerdict {
  Handled,  // answered, relayed or dropped
  Invalid,  // not a JSON object with a string "action": close the connection
  Refused,  // names a key twice: close the connection as a breach of the rules
};

class RoomChannel {
 public:
  // `userId`: the account the connection's access token belongs to.
  void Connect(RoomPeer& peer, std::int64_t userId);
  void Disconnect(RoomPeer& peer);

  FrameVerdict HandleFrame(RoomPeer& from, std::string_view text, std::int64_t serverMs);

  // Sends a notification envelope (its "action" set to "notification") to every
  // connection whose presence uid is `uid`. Returns how many got it.
  int Notify(std::uint32_t uid, const nlohmann::json& envelope);

  std::size_t ConnectionCount() const { return peers_.size(); }
  std::optional<Presence> PresenceOf(const RoomPeer& peer) const;

 private:
  std::unordered_map<RoomPeer*, Presence> peers_;
  // Kept after the connections go, so that nobody takes a uid over when its player
  // leaves (and with it the direct messages sent to it).
  std::unordered_map<std::uint32_t, std::int64_t> uidOwners_;
};

}  // namespace hv::devserver
