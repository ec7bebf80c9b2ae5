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
// A frame sent with "hn" "0" ("msg" or "bmsg") carries records of AI characters the
// sender simulates: each record keeps its own "uid", which the sender owns from its
// first record of it until its connection ends, and which is never a player's uid nor
// one another connection owns; other records of the frame are dropped. It is relayed
// with the sender stamp and "ai": true.
//
// A connection is a member of the room of its status and of that room's main room (the
// part before the first "_"), where the world's text chat goes. Its status is relayed
// to the other members of that room ({"action":"status","room":…,"hn":…,"userName":…});
// leaving a room (a status naming another, or the connection's end) is relayed to the
// old room's members with an empty "room".
//
// Every relayed frame carries the sender's bound uid as "hn" (the sender stamp). Frames
// sent for an operator (SendAsOperator) carry "operator": true, which no client frame
// can produce: the relayed frames are written anew, never copied.
//
// The lobby's matching frames ("group-matching", "room-matching", their data a
// GroupMatchingData.Data text) keep groups by group id within a room and matching rooms
// with numbered slots; the README's room-channel section describes them.
//
// Not thread-safe: the server calls it on its network thread only.

#include "devserver/VoicePresence.h"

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
  std::string group;      // the matching group's key (room + "\n" + group id); empty when none
  std::string matchRoom;  // the matching room's id; empty when none
};

// What an operator sends into a room through the server.
struct OperatorFrame {
  std::string room;
  std::string action;  // "msg", "bmsg" or "chat"
  std::uint32_t uid = 0;  // the stamp its records carry
  std::string data;       // one record, or a batch {"data":[…]}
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
  // The same for every connection of the account `userId`.
  int NotifyUser(std::int64_t userId, const nlohmann::json& envelope);
  // Sends a push message {"action": "push", "deviceToken", "data"} to every connection
  // of the account `userId`, whose device picks the messages of its own token.
  int Push(std::int64_t userId, const std::string& deviceToken, const nlohmann::json& data);
  // Sends an operator's frame to every member of its room, marked "operator": true.
  // Returns how many got it, or -1 when the frame is refused (unknown action, no room,
  // no uid, or data that holds no record).
  int SendAsOperator(const OperatorFrame& frame, std::int64_t serverMs);

  std::size_t ConnectionCount() const { return peers_.size(); }
  // The account of the connection whose presence has `uid`, if any.
  std::optional<std::int64_t> AccountOfUid(std::uint32_t uid) const;
  std::optional<Presence> PresenceOf(const RoomPeer& peer) const;
  // The voice presence of the "voice-…" frames (VoicePresence.h).
  const VoicePresence& Voice() const { return voice_; }

 private:
  struct MatchRoom {
    std::uint64_t number = 0;  // order of creation: joins fill the oldest first
    std::string channelRoom;
    int maxPlayers = 4;
    std::vector<std::optional<std::uint32_t>> slots;
    std::string json;  // the payload of the last join
  };

  void RelayPresence(RoomPeer& from, const Presence& presence, const std::string& toRoom, const std::string& shownRoom);
  void LeaveMatching(RoomPeer& from, Presence& presence);
  void HandleGroupMatching(RoomPeer& from, Presence& presence, const std::string& data);
  void HandleRoomMatching(RoomPeer& from, Presence& presence, const std::string& data);
  // Sends the group's members to `only`, or to every member but `except`.
  void SendGroupState(const std::string& group, const std::string& type, const std::string& json,
                      std::uint32_t sender, RoomPeer* only, RoomPeer* except);
  // Sends the matching room to `only`, or to every member but `except`; each receiver
  // is told its own slot.
  void SendMatchState(const std::string& id, const std::string& type, const std::string& json, std::uint32_t sender,
                      RoomPeer* only, RoomPeer* except);

  std::unordered_map<RoomPeer*, Presence> peers_;
  std::unordered_map<std::string, MatchRoom> matchRooms_;
  std::uint64_t nextMatchRoom_ = 1;
  // Kept after the connections go, so that nobody takes a uid over when its player
  // leaves (and with it the direct messages sent to it).
  std::unordered_map<std::uint32_t, std::int64_t> uidOwners_;
  VoicePresence voice_;
  // The AI uids each connection simulates, claimed by its first record of that uid and
  // free again when the connection ends.
  std::unordered_map<std::uint32_t, RoomPeer*> aiOwners_;
};

}  // namespace hv::devserver
