/*
 * Tracks which voice channel each connection is in and tells the others there when it comes, goes
 * or changes state. Handle takes a connection's frames and needs a login before anything else;
 * joins pass through Join, and departures through Leave or Disconnect. A join that membership_
 * does not grant yet is remembered in waiting until Recheck finds it granted. An empty participant
 * means not logged in, an empty channel means in none.
 */
#include "devserver/rooms/VoicePresence.h"

#include "devserver/rooms/RoomChannel.h"
#include "devserver/rooms/RoomFrames.h"

#include "engine/Core/Debug.h"

#include <algorithm>
#include <cmath>

namespace hv::devserver {

namespace {

using Frame = nlohmann::ordered_json;

// A string member no longer than `limit`; empty when absent, of another type or too long.
std::string Text(const Frame& frame, const char* key, std::size_t limit) {
  auto it = frame.find(key);
  if (it == frame.end() || !it->is_string()) return {};
  const auto& text = it->get_ref<const std::string&>();
  return text.size() <= limit ? text : std::string();
}

// A missing or mistyped value gives the fallback: "muted": 1 is not a boolean, so the state stays
// as it was.
bool Flag(const Frame& frame, const char* key, bool fallback) {
  auto it = frame.find(key);
  return it != frame.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

Frame VoicePresence::Describe(const Member& member) {
  Frame p;
  p["id"] = member.participant;
  p["muted"] = member.muted;
  p["speech"] = member.speech;
  p["energy"] = member.energy;
  return p;
}

void VoicePresence::SendToOthers(const RoomPeer& except, const std::string& channel, const std::string& text) {
  for (auto& [peer, other] : members_) {
    if (peer != &except && other.channel == channel) peer->SendText(text);
  }
}

void VoicePresence::Leave(RoomPeer& peer, Member& member) {
  if (member.channel.empty()) return;
  // Taken out before the frames are built, as both still need the name once the member is in no
  // channel. A moved-from string has no defined content, hence the clear.
  const std::string channel = std::move(member.channel);
  member.channel.clear();
  member.speech = false;
  member.energy = 0;
  Frame removed;
  removed["action"] = "voice-removed";
  removed["channel"] = channel;
  removed["participant"] = member.participant;
  SendToOthers(peer, channel, WriteRoomFrame(removed));
  Frame left;
  left["action"] = "voice-left";
  left["channel"] = channel;
  peer.SendText(WriteRoomFrame(left));
}

void VoicePresence::Join(RoomPeer& from, Member& self, const std::string& channel) {
  // Going from "a" to "b", Leave empties the channel, so the join counts as new and is announced.
  // Joining "a" again while in it announces nothing and only sends the participant list once more.
  if (self.channel != channel) Leave(from, self);
  const bool isNew = self.channel.empty();
  self.channel = channel;
  if (isNew) {
    Frame added;
    added["action"] = "voice-added";
    added["channel"] = channel;
    added["participant"] = Describe(self);
    SendToOthers(from, channel, WriteRoomFrame(added));
  }
  Frame joined;
  joined["action"] = "voice-joined";
  joined["channel"] = channel;
  joined["participants"] = Frame::array();
  joined["participants"].push_back(Describe(self));
  for (const auto& [peer, other] : members_) {
    if (peer != &from && other.channel == channel) joined["participants"].push_back(Describe(other));
  }
  from.SendText(WriteRoomFrame(joined));
}

// Checks every connection of the user, leaving before joining. Join and Leave change members in
// place without adding or erasing any, so the loop over members_ stays valid.
void VoicePresence::Recheck(std::int64_t userId) {
  if (!membership_) return;
  for (auto& [peer, member] : members_) {
    if (member.userId != userId) continue;
    if (!member.channel.empty() && !membership_(userId, member.channel)) Leave(*peer, member);
    if (!member.waiting.empty() && membership_(userId, member.waiting)) {
      const std::string channel = std::move(member.waiting);
      member.waiting.clear();
      Join(*peer, member, channel);
    }
  }
}

void VoicePresence::Handle(RoomPeer& from, std::int64_t userId, const Frame& frame, const std::string& action) {
  Member& self = members_[&from];
  self.userId = userId;

  if (action == "voice-login") {
    const std::string participant = Text(frame, "participant", kMaxParticipantId);
    bool ok = !participant.empty();
    if (ok) {
      // The first user to log in with a participant id owns it: after user 7 takes "p1", user 8 is
      // refused, while a second connection of user 7 passes. Neither logout nor Disconnect removes
      // the entry.
      auto owner = participantOwners_.try_emplace(participant, userId).first;
      ok = owner->second == userId;
    }
    if (ok && participant != self.participant) {
      // Leave must come before the reset, as it announces the departure under the old participant
      // id. A repeated login with the same id skips this and keeps its channel and state.
      Leave(from, self);
      self = Member{};
      self.userId = userId;
      self.participant = participant;
    }
    if (!ok) engine::Debug::Log("devserver: refused a voice login of user {}", userId);
    Frame answer;
    answer["action"] = "voice-login";
    answer["success"] = ok;
    from.SendText(WriteRoomFrame(answer));
    return;
  }
  if (self.participant.empty()) return;  // everything else needs a login

  if (action == "voice-logout") {
    Leave(from, self);
    self = Member{};
    return;
  }
  if (action == "voice-join") {
    const std::string channel = Text(frame, "channel", kMaxChannelName);
    if (channel.empty()) return;
    self.waiting.clear();
    if (membership_ && !membership_(userId, channel)) {
      // Not (yet) in the channel's room: it is joined when the presence gets there.
      engine::Debug::LogDebug("devserver: voice join of user {} waits for its presence in the channel's room", userId);
      // Asking for "b" while in "a" leaves "a" at once, even though "b" has to wait. A member
      // already in the channel asked for stays until Recheck decides.
      if (self.channel != channel) Leave(from, self);
      self.waiting = channel;
      return;
    }
    Join(from, self, channel);
    return;
  }
  if (action == "voice-leave") {
    // Otherwise a later Recheck would join a channel the client has given up.
    self.waiting.clear();
    Leave(from, self);
    return;
  }
  if (action == "voice-state") {
    if (self.channel.empty()) return;
    self.muted = Flag(frame, "muted", self.muted);
    self.speech = Flag(frame, "speech", self.speech);
    auto it = frame.find("energy");
    if (it != frame.end() && it->is_number()) {
      const double energy = it->get<double>();
      // 1.7 becomes 1 and -0.2 becomes 0; clamp alone would let a NaN through.
      self.energy = std::isfinite(energy) ? std::clamp(energy, 0.0, 1.0) : 0.0;
    }
    // Applied after all fields are read, so muted wins over speech and energy sent in the same
    // frame.
    if (self.muted) self.speech = false, self.energy = 0;
    Frame updated;
    updated["action"] = "voice-updated";
    updated["channel"] = self.channel;
    updated["participant"] = Describe(self);
    SendToOthers(from, self.channel, WriteRoomFrame(updated));
    return;
  }
  engine::Debug::LogDebug("devserver: ignored voice frame with action {}", action);
}

// Must run while the peer still exists, since members_ holds plain pointers that later sends would
// follow. Unlike Leave, it sends the departing peer no voice-left; an unknown peer is ignored.
void VoicePresence::Disconnect(RoomPeer& peer) {
  auto it = members_.find(&peer);
  if (it == members_.end()) return;
  Member member = std::move(it->second);
  members_.erase(it);
  if (member.channel.empty()) return;
  Frame removed;
  removed["action"] = "voice-removed";
  removed["channel"] = member.channel;
  removed["participant"] = member.participant;
  SendToOthers(peer, member.channel, WriteRoomFrame(removed));
}

// Members still waiting for a channel are not counted in it.
std::size_t VoicePresence::MemberCount(const std::string& channel) const {
  return static_cast<std::size_t>(std::count_if(members_.begin(), members_.end(),
                                                [&](const auto& entry) { return entry.second.channel == channel; }));
}

}  // namespace hv::devserver
