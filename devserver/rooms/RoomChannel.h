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
// to the other members of that room ({"action":"status","room":…,"hn":…,"userName":…},
// or several such in one frame: RoomPeer::SendPresence); leaving a room (a status naming
// another, or the connection's end) is relayed to the old room's members with an empty
// "room".
//
// Every relayed frame carries the sender's bound uid as "hn" (the sender stamp). Frames
// sent for an operator (SendAsOperator) carry "operator": true, which no client frame
// can produce: the relayed frames are written anew, never copied.
//
// The lobby's matching frames ("group-matching", "room-matching", their data a
// GroupMatchingData.Data text) keep groups by group id within a room and matching rooms
// with numbered slots; the README's room-channel section describes them. An account
// holds one group and one matching-room slot at a time: a join from another of its
// connections takes the earlier one out. A lobby group ("matching-…") is open to the
// room; any other group (a match's) only to the accounts that were in a group when its
// host started the match with that group id. The host of a group is its member of the
// longest standing, named in every group frame ("host"), whatever the uids; lobby
// messages are relayed only from the host of a group, and a start only when it names a
// new group for a group of two or more.
//
// Every frame takes its size from the sender account's RelayAllowance in the world its
// presence is in (its main room), before it is parsed; frames past it are dropped unparsed (Throttled).
// A relay then takes its fan-out (its size times its receivers) from the same account's
// fan-out allowance there; past it the relay is dropped (Throttled), so that what a sender
// costs the server's sending is bounded whatever the size of its room. Every relay goes to
// receivers through SendRelayed, so that a receiver's queue is shared out by sender.
// A direct message ("dm") reaches the target uid only within the sender's own room.
// Voice channels are a room's: VoicePresence lets only its members join.
//
// Not thread-safe: the server calls it on its network thread only.

#include "devserver/rooms/RoomFrames.h"
#include "devserver/rooms/VoicePresence.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hv::devserver {

class RoomPeer {
 public:
  virtual ~RoomPeer() = default;
  // Queues one text frame to this connection: an answer or the server's own frame.
  virtual void SendText(std::string text) = 0;
  // Queues a frame that relays what the account `senderUserId` sent; one text is shared
  // by all its receivers. A connection may drop it rather than itself when what it
  // holds of that sender is too much.
  virtual void SendRelayed(std::shared_ptr<const std::string> text, std::int64_t /*senderUserId*/) {
    SendText(*text);
  }
  // Queues another member's presence: `frame` the status frame of that one change,
  // `member` the same as one entry {"room":…,"hn":…,"userName":…}. A connection may
  // merge the presences waiting in its queue into one frame
  // {"action":"status","data":[entry, …]}, the latest of each member only, so that a
  // crowd coming in costs a member that is behind one frame, not one a member.
  virtual void SendPresence(std::shared_ptr<const std::string> frame, std::shared_ptr<const std::string> /*member*/,
                            const std::string& /*hn*/, std::int64_t senderUserId) {
    SendRelayed(std::move(frame), senderUserId);
  }
};

// What one account may relay into one room: bytes per second with a burst on top.
// Frames past it are dropped, not relayed; the connection stays.
struct RelayAllowance {
  double bytesPerSecond = 256 * 1024;
  double burstBytes = 2 * 1024 * 1024;
  // And what its relays may cost their receivers together (each relay's size times its
  // receivers). A crowd of 200 hears a sender's frames of a megabyte 199 times over:
  // bounded by what they send alone, five such senders put a gigabyte ahead of everyone's
  // small frames each time their allowance refilled. A relay past the burst goes only
  // when the allowance is full, which then owes it, so that no size of frame is barred
  // from a room for good.
  double fanOutBytesPerSecond = 8 * 1024 * 1024;
  double fanOutBurstBytes = 16 * 1024 * 1024;
};

struct Presence {
  std::int64_t userId = 0;           // the account of the connection's token
  std::optional<std::uint32_t> uid;  // none until a status with a valid uid, then fixed
  std::string userName;
  std::string room;  // lower-cased; empty when in no room
  std::string group;      // the matching group's key (room + "\n" + group id); empty when none
  std::uint64_t groupJoin = 0;  // when it joined `group` (a sequence number): the earliest is host
  std::string matchRoom;  // the matching room's id; empty when none
  // Lobby messages refused so far: the log names the 1st, 10th, 100th..., so that a
  // member who keeps sending them cannot fill the server's log.
  std::uint64_t droppedLobbyMessages = 0;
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
  // Past the sender's RelayAllowance: dropped (unread when past what it may send);
  // pause reading (RelayPause).
  Throttled,
};

// What handling a frame takes that needs none of the channel's state: its parse, and its
// records sealed for the uid it is sent as, so that a large frame is read off the
// network thread (RoomChannel::PrepareFrame).
struct PreparedFrame {
  ParsedRoomFrame parsed;
  std::optional<RelayPayload> payload;  // a relay's records, sealed for `sealedFor`
  std::uint32_t sealedFor = 0;
};

class RoomChannel {
 public:
  RoomChannel();
  RoomChannel(const RoomChannel&) = delete;
  RoomChannel& operator=(const RoomChannel&) = delete;
  void SetRelayAllowance(RelayAllowance allowance) { relayAllowance_ = allowance; }
  // How long a connection whose frame of `bytes` was Throttled waits before it reads
  // again (the time the allowance takes to refill that much, 10 to 250 ms), so that the
  // sender's own socket, not the network thread, holds back what it sends.
  std::chrono::milliseconds RelayPause(std::size_t bytes) const;

  // `userId`: the account the connection's access token belongs to.
  void Connect(RoomPeer& peer, std::int64_t userId);
  void Disconnect(RoomPeer& peer);

  FrameVerdict HandleFrame(RoomPeer& from, std::string_view text, std::int64_t serverMs);
  // HandleFrame in three steps, for a frame whose parse would hold the network thread:
  // Admit takes its size from the allowance (Throttled: dropped unread; Invalid: not a
  // connection of the channel) and gives the connection's uid; PrepareFrame parses it
  // on any thread for that uid; HandlePrepared does the rest. No other frame of the
  // connection may be handled in between.
  FrameVerdict Admit(RoomPeer& from, std::size_t bytes, std::optional<std::uint32_t>& uid);
  static PreparedFrame PrepareFrame(std::string_view text, std::optional<std::uint32_t> uid);
  FrameVerdict HandlePrepared(RoomPeer& from, PreparedFrame prepared, std::int64_t serverMs);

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
  std::size_t MemberCount(const std::string& room) const {
    auto it = rooms_.find(room);
    return it == rooms_.end() ? 0 : it->second.size();
  }
  // Whether a connection of the account `userId` is a member of `room` (any case).
  bool IsAccountInRoom(std::int64_t userId, std::string_view room) const;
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
    std::unordered_set<RoomPeer*> members;  // the connections whose matchRoom it is
  };
  struct GroupMember {
    RoomPeer* peer = nullptr;
    std::uint32_t uid = 0;
  };
  // The connections whose group it is, by when they joined: the first is its host.
  using Group = std::map<std::uint64_t, GroupMember>;

  struct Bucket;
  // The account's allowance in the world of `room`, refilled until now.
  Bucket& RefilledBucket(std::int64_t userId, const std::string& room, std::chrono::steady_clock::time_point now);
  // Takes `bytes` of the account's allowance in `room`; false when past it.
  bool TakeRelayAllowance(std::int64_t userId, const std::string& room, std::size_t bytes);
  // Takes a relay of `bytes` to `receivers` from the account's fan-out allowance in `room`.
  bool TakeFanOutAllowance(std::int64_t userId, const std::string& room, std::size_t bytes, std::size_t receivers);
  // Counts a refused frame, and names the sender in the log once in a while.
  void NoteRefusal(Bucket& bucket, std::int64_t userId, const std::string& room,
                   std::chrono::steady_clock::time_point now, bool fanOut);
  // A frame to `peer` while handling a frame of another: relayed, its text shared by all
  // its receivers.
  void Deliver(RoomPeer& peer, const std::shared_ptr<const std::string>& text);
  // Whether the connection may join the group `key` (room + "\n" + group id).
  bool MayJoinGroup(const Presence& presence, const std::string& key, const std::string& groupId) const;
  // The member of the group `key` of the longest standing; none when it is empty.
  std::optional<std::uint32_t> HostOf(const std::string& key) const;
  // Moves the connection into the group `key` ("" for none) or its matching room `id`,
  // keeping the indexes; neither tells anyone.
  void SetGroup(RoomPeer& peer, Presence& presence, std::string key);
  void SetMatchRoom(RoomPeer& peer, Presence& presence, std::string id);
  // Whether a lobby message of `from` is relayed: only its group's host speaks, and a
  // start must name a new group for a group of two or more, whose members may then
  // join that one.
  bool AcceptLobbyMessage(const Presence& from, const std::string& json);
  void RelayPresence(RoomPeer& from, const Presence& presence, const std::string& toRoom, const std::string& shownRoom);
  // The connection leaves its group, its matching room or both, and their other members
  // are told.
  void LeaveGroup(RoomPeer& from, Presence& presence);
  void LeaveMatchRoom(RoomPeer& from, Presence& presence);
  void LeaveMatching(RoomPeer& from, Presence& presence);
  void HandleGroupMatching(RoomPeer& from, Presence& presence, std::string_view data);
  void HandleRoomMatching(RoomPeer& from, Presence& presence, std::string_view data);
  // The group's members and host as every receiver is sent them ("" for no group).
  std::shared_ptr<const std::string> GroupState(const std::string& group, const std::string& type,
                                                const std::string& json, std::uint32_t sender) const;
  // Sends `text` to every member of the group but `except`.
  void SendToGroup(const std::string& group, const std::shared_ptr<const std::string>& text, RoomPeer* except);
  // Sends the matching room to `only`, or to every member but `except`; each receiver
  // is told its own slot.
  void SendMatchState(const std::string& id, const std::string& type, const std::string& json, std::uint32_t sender,
                      RoomPeer* only, RoomPeer* except);

  // Moves the connection's presence into `room` ("" for none), keeping the indexes.
  void SetRoom(RoomPeer* peer, Presence& presence, std::string room);
  // Calls f(peer, presence) for every member of `room` (IsMember): those in it and, for
  // a main room, those in its rooms.
  template <class F>
  void ForEachMember(const std::string& room, F&& f);

  std::unordered_map<RoomPeer*, Presence> peers_;
  // Indexes of peers_, so that a relay costs its receivers, not every connection: by
  // room, by main room (of the members of a room that has one), by uid and by account.
  std::unordered_map<std::string, std::unordered_set<RoomPeer*>> rooms_;
  std::unordered_map<std::string, std::unordered_set<RoomPeer*>> mainRooms_;
  std::unordered_map<std::uint32_t, std::unordered_set<RoomPeer*>> byUid_;
  std::unordered_map<std::int64_t, std::unordered_set<RoomPeer*>> byAccount_;
  std::unordered_map<std::string, MatchRoom> matchRooms_;
  std::unordered_map<std::string, Group> groups_;  // by key: the members of each group
  std::uint64_t nextMatchRoom_ = 1;
  std::uint64_t nextGroupJoin_ = 1;
  // Kept after the connections go, so that nobody takes a uid over when its player
  // leaves (and with it the direct messages sent to it).
  std::unordered_map<std::uint32_t, std::int64_t> uidOwners_;
  VoicePresence voice_;
  // The AI uids each connection simulates, claimed by its first record of that uid and
  // free again when the connection ends.
  std::unordered_map<std::uint32_t, RoomPeer*> aiOwners_;

  struct Bucket {
    double bytes = 0;
    double fanOutBytes = 0;  // below zero while it owes a relay that was past its burst
    std::chrono::steady_clock::time_point refilled;
    bool refusing = false;  // past the allowance since its last pass
    // A sender at the edge of its allowance starts a streak at every refill: the log
    // names it once in a while, with what it lost meanwhile.
    std::chrono::steady_clock::time_point warned;
    std::uint64_t unwarned = 0;  // frames dropped since the last warning
  };
  RelayAllowance relayAllowance_;
  std::map<std::pair<std::int64_t, std::string>, Bucket> buckets_;  // by account and room
  // The match groups each account may join: named by a host's start in a group it was in.
  std::unordered_map<std::int64_t, std::set<std::string>> groupGrants_;
  // The frame being handled: its connection and account (relays are tagged with it).
  RoomPeer* handling_ = nullptr;
  std::int64_t handlingUser_ = 0;
};

}  // namespace hv::devserver
