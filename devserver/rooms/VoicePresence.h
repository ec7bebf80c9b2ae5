#pragma once
// VoicePresence: the development server's stand-in for a voice service, on the room
// channel's connections ("voice-…" frames). It keeps who is logged in as which voice
// participant, which channel each is in, and each one's mute state and speaking level,
// and tells the other members of a channel of every change. No audio is carried.
//
// Frames (client → server; answers and news are compact frames):
//   {"action":"voice-login","participant":"<id>"}    → {"action":"voice-login","success":b}
//   {"action":"voice-logout"}                          (leaves the channel too)
//   {"action":"voice-join","channel":"<name>"}       → {"action":"voice-joined","channel":…,"participants":[P…]}
//                                                       others: {"action":"voice-added","channel":…,"participant":P}
//   {"action":"voice-leave"}                         → {"action":"voice-left","channel":…}
//                                                       others: {"action":"voice-removed","channel":…,"participant":"<id>"}
//   {"action":"voice-state","muted":b,"speech":b,"energy":0..1}
//                                                       others: {"action":"voice-updated","channel":…,"participant":P}
// where P is {"id":…,"muted":b,"speech":b,"energy":x}. Channel names are kept as given
// (a voice channel is named by the world's voice record, the world's room), up to 256
// bytes; participant ids up to 128. A participant id belongs to the first account that
// logs in with it for as long as the server runs; another account's login with it is
// refused. A channel belongs to the room it is named after: only an account with a
// presence in that room (Membership; the client's voice has a connection of its own,
// without a presence) joins it and hears its members. A join before the presence is
// kept and done once it arrives; when the account's presence leaves the room, its
// voice leaves the channel.
// Frames of the wrong shape are ignored. Not thread-safe: the server calls it on its
// network thread only.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace hv::devserver {

class RoomPeer;

class VoicePresence {
 public:
  static constexpr std::size_t kMaxChannelName = 256;
  static constexpr std::size_t kMaxParticipantId = 128;

  // Whether account `userId` has a presence in the room of `channel`.
  using Membership = std::function<bool(std::int64_t userId, const std::string& channel)>;
  void SetMembership(Membership membership) { membership_ = std::move(membership); }

  // A "voice-…" frame of `from`, whose access token names account `userId`.
  void Handle(RoomPeer& from, std::int64_t userId, const nlohmann::ordered_json& frame, const std::string& action);
  // The account's presence changed rooms or went: its voice follows.
  void Recheck(std::int64_t userId);
  // The connection's end: it leaves its channel.
  void Disconnect(RoomPeer& peer);

  std::size_t MemberCount(const std::string& channel) const;

 private:
  struct Member {
    std::int64_t userId = 0;
    std::string participant;  // empty until logged in
    std::string channel;      // empty when in none
    std::string waiting;      // a channel asked for before the presence was in its room
    bool muted = true;
    bool speech = false;
    double energy = 0;
  };

  void Leave(RoomPeer& peer, Member& member);
  void Join(RoomPeer& peer, Member& member, const std::string& channel);
  void SendToOthers(const RoomPeer& except, const std::string& channel, const std::string& text);
  static nlohmann::ordered_json Describe(const Member& member);

  std::unordered_map<RoomPeer*, Member> members_;
  std::unordered_map<std::string, std::int64_t> participantOwners_;
  Membership membership_;
};

}  // namespace hv::devserver
