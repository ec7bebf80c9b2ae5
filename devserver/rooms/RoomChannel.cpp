/*
 * Keeps each connection's account, uid and room, and passes room frames between connections. Admit
 * charges a frame's bytes, PrepareFrame parses it, and HandlePrepared answers it, updates the
 * presence or relays it under the sender's stamp. peers_ holds the presences; the room, account,
 * uid, group and match indexes hold raw peer pointers, so a presence and its indexes must change
 * together. Connect comes before a peer's first frame, an accepted status before its relays and
 * matching, and Disconnect before the peer is destroyed.
 */
#include "devserver/rooms/RoomChannel.h"

#include "devserver/transport/BoundedJson.h"
#include "devserver/rooms/RoomFrames.h"

#include "engine/Core/Debug.h"
#include "engine/Text/Unicode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>
#include <utility>

namespace hv::devserver {

namespace {

// The profile's rule for names, as sign-up and profile updates apply it.
constexpr std::size_t kMaxUserNameUnits = 16;
// Relay allowances kept before the full ones are forgotten.
constexpr std::size_t kMaxBuckets = 4096;
// Shortest time between two warnings about the same bucket; what is dropped in between is counted
// and reported by the next one.
constexpr auto kRelayWarningInterval = std::chrono::seconds(10);

using Frame = RoomFrame;

// Room names from status frames, relays, operators and voice channels all pass through here, so
// the indexes can compare them exactly. The conversion is byte by byte.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Cuts at the first underscore: "plaza_3" gives "plaza". A name without one is its own main room,
// since substr with npos keeps the whole text.
std::string MainRoom(const std::string& room) { return room.substr(0, room.find('_')); }

// Membership runs one way: a connection in "plaza_3" counts as a member of "plaza", but one in
// "plaza" is no member of "plaza_3", nor is one in "plaza_4".
bool IsMember(const Presence& p, const std::string& room) {
  return !p.room.empty() && !room.empty() && (p.room == room || MainRoom(p.room) == room);
}

// The whole text must be a decimal number from 1 to 4294967295. "12x", "+5", "4294967296" and the
// empty text give none, and so does "0", which stands for no uid elsewhere in this code.
std::optional<std::uint32_t> ParseUid(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

// A missing member and one of another type both read as "", so callers need a single check for the
// empty text.
std::string StringMember(const Frame& frame, const char* key) {
  auto it = frame.find(key);
  return it != frame.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Write(const Frame& frame) { return WriteRoomFrame(frame); }

// The result is JSON text that becomes the string value of an outer frame's "data", so the records
// end up encoded once more inside it.
std::string BatchText(const std::vector<std::string>& records) {
  Frame batch;
  batch["data"] = records;
  return Write(batch);
}

// Takes `peer` out of index[key], and the key with its last peer.
template <class Key>
void Unindex(std::unordered_map<Key, std::unordered_set<RoomPeer*>>& index, const Key& key, RoomPeer* peer) {
  auto it = index.find(key);
  if (it == index.end()) return;
  it->second.erase(peer);
  if (it->second.empty()) index.erase(it);
}

}  // namespace

// A room may change only through here, because the indexes are found again by the old name. A
// connection in "plaza_3" is listed under rooms_["plaza_3"] and mainRooms_["plaza"], one in
// "plaza" only under rooms_["plaza"]. The old entries go first, while presence.room still names
// them; an empty room leaves the connection in neither index.
void RoomChannel::SetRoom(RoomPeer* peer, Presence& presence, std::string room) {
  if (!presence.room.empty()) {
    Unindex(rooms_, presence.room, peer);
    if (MainRoom(presence.room) != presence.room) Unindex(mainRooms_, MainRoom(presence.room), peer);
  }
  presence.room = std::move(room);
  if (!presence.room.empty()) {
    rooms_[presence.room].insert(peer);
    if (MainRoom(presence.room) != presence.room) mainRooms_[MainRoom(presence.room)].insert(peer);
  }
}

// Calls f once for each connection that IsMember would accept for `room`, without walking all
// peers. The sets are iterated directly, so f must not move, add or remove connections.
template <class F>
void RoomChannel::ForEachMember(const std::string& room, F&& f) {
  if (room.empty()) return;
  // Disjoint: mainRooms_ holds only members of a room with a main room of its own.
  for (auto* index : {&rooms_, &mainRooms_}) {
    auto members = index->find(room);
    if (members == index->end()) continue;
    for (RoomPeer* peer : members->second) f(*peer, peers_.at(peer));
  }
}

RoomChannel::RoomChannel() {
  // A channel is named after its world's room; the main room's name counts too.
  voice_.SetMembership([this](std::int64_t userId, const std::string& channel) {
    // Asks the account, not one connection: it is enough that any of its connections is in the
    // room.
    const std::string room = Lower(channel);
    auto connections = byAccount_.find(userId);
    return connections != byAccount_.end() &&
           std::any_of(connections->second.begin(), connections->second.end(),
                       [&](RoomPeer* peer) { return IsMember(peers_.at(peer), room); });
  });
}

// A second call for the same peer moves it to another account. The old account's index entry is
// taken out first, while the presence still names it; room and uid stay as they were.
void RoomChannel::Connect(RoomPeer& peer, std::int64_t userId) {
  auto [it, fresh] = peers_.try_emplace(&peer);
  if (!fresh) Unindex(byAccount_, it->second.userId, &peer);
  it->second.userId = userId;
  byAccount_[userId].insert(&peer);
}

void RoomChannel::Disconnect(RoomPeer& peer) {
  auto it = peers_.find(&peer);
  if (it == peers_.end()) return;
  // A copy, because the steps below clear the room and then erase the entry, while the farewell to
  // the room still needs uid, name and old room.
  Presence presence = it->second;
  voice_.Disconnect(peer);
  // Frees the AI uids this connection had claimed, so that another connection can claim them.
  // uidOwners_ is left alone: a player's uid stays with its account.
  std::erase_if(aiOwners_, [&](const auto& owner) { return owner.second == &peer; });
  // Must run while the uid and the peers_ entry still exist, since the remaining group and match
  // members are told who left.
  LeaveMatching(peer, it->second);
  SetRoom(&peer, it->second, std::string());
  if (presence.uid) Unindex(byUid_, *presence.uid, &peer);
  Unindex(byAccount_, presence.userId, &peer);
  peers_.erase(it);
  if (!presence.room.empty()) RelayPresence(peer, presence, presence.room, "");
  // Comes after the connection has left byAccount_, so that the membership question set in the
  // constructor is answered from the remaining connections only.
  voice_.Recheck(presence.userId);
  // The account's last connection: what was kept for it goes too.
  if (byAccount_.count(presence.userId) == 0) {
    groupGrants_.erase(presence.userId);
    std::erase_if(buckets_, [&](const auto& bucket) { return bucket.first.first == presence.userId; });
  }
}

// Finds the sender's bucket and brings both levels up to `now`. No timer runs: each level grows by
// elapsed seconds times its rate and stops at its burst. With a burst of 1000 and a rate of 100, a
// level of 200 is 500 after three seconds and 1000 after eight or more. A negative fan-out level
// climbs back the same way.
RoomChannel::Bucket& RoomChannel::RefilledBucket(std::int64_t userId, const std::string& presenceRoom,
                                                 std::chrono::steady_clock::time_point now) {
  // A world's rooms share one allowance: moving between them would otherwise start a
  // fresh burst each time, all of it reaching the main room's chat.
  const std::string room = MainRoom(presenceRoom);
  // Both levels of `bucket`, refilled since it was last taken from.
  auto refill = [&](const Bucket& bucket) {
    const double seconds = std::chrono::duration<double>(now - bucket.refilled).count();
    const RelayAllowance& a = relayAllowance_;
    return std::pair{std::min(a.burstBytes, bucket.bytes + seconds * a.bytesPerSecond),
                     std::min(a.fanOutBurstBytes, bucket.fanOutBytes + seconds * a.fanOutBytesPerSecond)};
  };
  // The sweep runs before the lookup, so it cannot remove the bucket whose reference is returned.
  // It starts only past the limit and removes only full buckets, so the map may stay larger while
  // many senders are below their burst.
  if (buckets_.size() > kMaxBuckets) {
    // Full ones hold nothing a fresh one would not.
    std::erase_if(buckets_, [&](const auto& entry) {
      const auto [bytes, fanOut] = refill(entry.second);
      return bytes >= relayAllowance_.burstBytes && fanOut >= relayAllowance_.fanOutBurstBytes;
    });
  }
  auto [it, fresh] = buckets_.try_emplace({userId, room});
  Bucket& bucket = it->second;
  // A new bucket starts full, which is why forgetting a full one changes nothing for its sender.
  if (fresh) {
    bucket.bytes = relayAllowance_.burstBytes;
    bucket.fanOutBytes = relayAllowance_.fanOutBurstBytes;
  } else {
    std::tie(bucket.bytes, bucket.fanOutBytes) = refill(bucket);
  }
  bucket.refilled = now;
  return bucket;
}

// Only the first refusal of a run can log, and only if the last warning is at least ten seconds
// old; a default time point means there was none. Say a warning is logged at 0 s and 49 more
// frames are dropped in that run: if the next run starts at 12 s, its warning reports 50 dropped.
// A frame that passes TakeRelayAllowance ends the run.
void RoomChannel::NoteRefusal(Bucket& bucket, std::int64_t userId, const std::string& room,
                              std::chrono::steady_clock::time_point now, bool fanOut) {
  ++bucket.unwarned;
  if (!bucket.refusing &&
      (bucket.warned == std::chrono::steady_clock::time_point() || now - bucket.warned >= kRelayWarningInterval)) {
    engine::Debug::LogWarning("devserver: dropping relays of user {} in room {}: past {} bytes per second{} ({} dropped)",
                              userId, MainRoom(room),
                              fanOut ? relayAllowance_.fanOutBytesPerSecond : relayAllowance_.bytesPerSecond,
                              fanOut ? " to its receivers together" : "", bucket.unwarned);
    bucket.warned = now;
    bucket.unwarned = 0;
  }
  bucket.refusing = true;
}

// Charges a frame's incoming bytes. A refused frame takes nothing from the bucket, so the level
// keeps rising during a flood and never falls below zero here. As the level stops at the burst, a
// frame larger than the burst is never admitted.
bool RoomChannel::TakeRelayAllowance(std::int64_t userId, const std::string& presenceRoom, std::size_t bytes) {
  const auto now = std::chrono::steady_clock::now();
  Bucket& bucket = RefilledBucket(userId, presenceRoom, now);
  const double size = static_cast<double>(bytes);
  if (bucket.bytes < size) {
    NoteRefusal(bucket, userId, presenceRoom, now, false);
    return false;
  }
  bucket.refusing = false;
  bucket.bytes -= size;
  return true;
}

// Charges the outgoing bytes, size times receivers, and unlike the incoming allowance may go into
// debt. A full bucket accepts any cost, or a large room could never be served. With a burst of
// 1000 and a rate of 100, a 100-byte frame to 30 receivers costs 3000 and leaves -2000; the next
// frame of cost 100 is refused until the level is back at 100, 21 seconds later.
bool RoomChannel::TakeFanOutAllowance(std::int64_t userId, const std::string& presenceRoom, std::size_t bytes,
                                      std::size_t receivers) {
  const auto now = std::chrono::steady_clock::now();
  Bucket& bucket = RefilledBucket(userId, presenceRoom, now);
  const double cost = static_cast<double>(bytes) * static_cast<double>(receivers);
  if (cost == 0) return true;  // nobody to send to owes nothing, also while it owes
  if (bucket.fanOutBytes < cost && bucket.fanOutBytes < relayAllowance_.fanOutBurstBytes) {
    NoteRefusal(bucket, userId, presenceRoom, now, true);
    return false;
  }
  bucket.fanOutBytes -= cost;
  return true;
}

// The time the bytes would take at the allowed rate, held between 10 and 250 ms. At 1000 bytes per
// second, 200 bytes give 200 ms, 5000 bytes give 250 ms and 1 byte gives 10 ms. The inner max
// keeps a zero rate from dividing by zero.
std::chrono::milliseconds RoomChannel::RelayPause(std::size_t bytes) const {
  // At most a quarter second: a frame past the allowance costs its reading only, a few
  // a second, and a sender that slowed down is heard again soon.
  const double seconds =
      std::clamp(static_cast<double>(bytes) / std::max(1.0, relayAllowance_.bytesPerSecond), 0.01, 0.25);
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

// Splits answers from relays. Text for the connection being handled, or sent while no frame is
// being handled, goes out as a direct send; text for others goes out as relayed, under the account
// that caused it.
void RoomChannel::Deliver(RoomPeer& peer, const std::shared_ptr<const std::string>& text) {
  if (&peer == handling_ || handling_ == nullptr) {
    peer.SendText(*text);
  } else {
    peer.SendRelayed(text, handlingUser_);
  }
}

// Tells the other members of `toRoom` that the connection is now in `shownRoom` (empty: gone).
void RoomChannel::RelayPresence(RoomPeer& from, const Presence& presence, const std::string& toRoom,
                                const std::string& shownRoom) {
  // Without a uid there is nothing to show others. Only the exact room is looked up, so members of
  // "plaza_3" do not hear of arrivals in "plaza", nor the other way round.
  if (!presence.uid || toRoom.empty()) return;
  auto members = rooms_.find(toRoom);
  if (members == rooms_.end()) return;
  const std::string hn = std::to_string(*presence.uid);
  Frame entry;
  entry["room"] = shownRoom;
  entry["hn"] = hn;
  entry["userName"] = presence.userName;
  Frame out;
  out["action"] = "status";
  out.update(entry);
  // Both texts hold the same room, hn and userName, the first with the action in front. They are
  // built once and shared by all receivers.
  const auto text = std::make_shared<const std::string>(Write(out));
  const auto member = std::make_shared<const std::string>(Write(entry));
  for (RoomPeer* peer : members->second) {
    if (peer != &from) peer->SendPresence(text, member, hn, presence.userId);
  }
}

// Sends a frame in the name of `frame.uid` to the whole room, with no allowance charged. Returns
// -1 for a bad action, room or uid and for a payload without a usable record, and otherwise the
// number of connections reached, which may be 0.
int RoomChannel::SendAsOperator(const OperatorFrame& frame, std::int64_t serverMs) {
  const std::string room = Lower(frame.room);
  if ((frame.action != "msg" && frame.action != "bmsg" && frame.action != "chat") || room.empty() || frame.uid == 0) {
    return -1;
  }
  RelayPayload payload = ParseRelayPayload(frame.data, frame.uid);
  if (payload.records.empty()) return -1;
  Frame out;
  out["action"] = frame.action;
  out["room"] = room;
  out["hn"] = std::to_string(frame.uid);
  if (frame.action == "bmsg") {
    out["data"] = payload.records;
    out["timestamp"] = std::to_string(serverMs);
  } else {
    out["data"] = payload.isBatch ? BatchText(payload.records) : payload.records.front();
  }
  out["operator"] = true;
  const std::string text = Write(out);
  int sent = 0;
  ForEachMember(room, [&](RoomPeer& peer, const Presence&) {
    peer.SendText(text);
    ++sent;
  });
  return sent;
}

std::optional<Presence> RoomChannel::PresenceOf(const RoomPeer& peer) const {
  // The map's key is a non-const pointer, so the cast is needed for the lookup; the peer itself is
  // not touched.
  auto it = peers_.find(const_cast<RoomPeer*>(&peer));
  if (it == peers_.end()) return std::nullopt;
  return it->second;
}

namespace {

// The frame's action first, where a search of the text finds it before any member of
// the envelope.
std::string NotificationFrame(const nlohmann::json& envelope) {
  Frame frame;
  frame["action"] = "notification";
  // Written out and parsed again to get from one JSON type to the other. An "action" inside the
  // envelope is skipped below, so it cannot replace "notification".
  const Frame members = Frame::parse(envelope.dump());
  for (const auto& [key, value] : members.items()) {
    if (key != "action") frame[key] = value;
  }
  return Write(frame);
}

}  // namespace

// Sends to each connection that holds the uid and returns how many there were; 0 means nobody with
// that uid is connected.
int RoomChannel::Notify(std::uint32_t uid, const nlohmann::json& envelope) {
  const std::string text = NotificationFrame(envelope);
  auto holders = byUid_.find(uid);
  if (holders == byUid_.end()) return 0;
  for (RoomPeer* peer : holders->second) peer->SendText(text);
  return static_cast<int>(holders->second.size());
}

bool RoomChannel::IsAccountInRoom(std::int64_t userId, std::string_view room) const {
  auto connections = byAccount_.find(userId);
  if (connections == byAccount_.end()) return false;
  const std::string lower = Lower(room);
  for (RoomPeer* peer : connections->second) {
    if (auto it = peers_.find(peer); it != peers_.end() && IsMember(it->second, lower)) return true;
  }
  return false;
}

// Answers only while a connection holds the uid, and passes over connections whose account id is
// not positive.
std::optional<std::int64_t> RoomChannel::AccountOfUid(std::uint32_t uid) const {
  auto holders = byUid_.find(uid);
  if (holders == byUid_.end()) return std::nullopt;
  for (RoomPeer* peer : holders->second) {
    const std::int64_t userId = peers_.at(peer).userId;
    if (userId > 0) return userId;
  }
  return std::nullopt;
}

int RoomChannel::NotifyUser(std::int64_t userId, const nlohmann::json& envelope) {
  const std::string text = NotificationFrame(envelope);
  auto connections = byAccount_.find(userId);
  if (connections == byAccount_.end()) return 0;
  for (RoomPeer* peer : connections->second) peer->SendText(text);
  return static_cast<int>(connections->second.size());
}

int RoomChannel::Push(std::int64_t userId, const std::string& deviceToken, const nlohmann::json& data) {
  Frame frame;
  frame["action"] = "push";
  frame["deviceToken"] = deviceToken;
  frame["data"] = Frame::parse(data.dump());
  const std::string text = Write(frame);
  auto connections = byAccount_.find(userId);
  if (connections == byAccount_.end()) return 0;
  for (RoomPeer* peer : connections->second) peer->SendText(text);
  return static_cast<int>(connections->second.size());
}

// The whole path in one call. The three steps can also be run one by one: Admit and HandlePrepared
// use the channel's state, while PrepareFrame works on the text and the uid alone.
FrameVerdict RoomChannel::HandleFrame(RoomPeer& from, std::string_view text, std::int64_t serverMs) {
  std::optional<std::uint32_t> uid;
  const FrameVerdict admitted = Admit(from, text.size(), uid);
  if (admitted != FrameVerdict::Handled) return admitted;
  // Without a uid the records are sealed later, once the frame is known to be relayed.
  return HandlePrepared(from, PrepareFrame(text, std::nullopt), serverMs);
}

// Charges the frame and hands out the sender's uid for PrepareFrame. The uid is set even if the
// frame is then throttled. Any answer but Handled means the frame must go no further.
FrameVerdict RoomChannel::Admit(RoomPeer& from, std::size_t bytes, std::optional<std::uint32_t>& uid) {
  auto self = peers_.find(&from);
  if (self == peers_.end()) return FrameVerdict::Invalid;
  const Presence& presence = self->second;
  uid = presence.uid;
  // Before the frame is parsed: parsing is what a flood of large frames costs.
  if (!TakeRelayAllowance(presence.userId, presence.room, bytes)) return FrameVerdict::Throttled;
  return FrameVerdict::Handled;
}

// Parses the text and, for a relay action from a known uid, its records too. For other actions, AI
// frames and bad frames the payload stays empty, and HandlePrepared does what is left.
PreparedFrame RoomChannel::PrepareFrame(std::string_view text, std::optional<std::uint32_t> uid) {
  PreparedFrame prepared;
  prepared.parsed = ParseRoomFrame(text);
  const std::string& action = prepared.parsed.action;
  if (!uid || prepared.parsed.result != RoomFrameRead::Ok ||
      (action != "msg" && action != "chat" && action != "bmsg" && action != "dm")) {
    return prepared;
  }
  const Frame& frame = prepared.parsed.frame;
  // AI records are judged against the channel's owners of AI uids: only there.
  if ((action == "msg" || action == "bmsg") && StringMember(frame, "hn") == "0") return prepared;
  prepared.payload = ParseRelayPayload(StringMember(frame, "data"), *uid);
  // Remembered because the connection's uid is looked up again later: HandlePrepared uses these
  // records only if the uid is still the same and otherwise parses the data anew.
  prepared.sealedFor = *uid;
  return prepared;
}

FrameVerdict RoomChannel::HandlePrepared(RoomPeer& from, PreparedFrame prepared, std::int64_t serverMs) {
  auto self = peers_.find(&from);
  if (self == peers_.end()) return FrameVerdict::Invalid;
  Presence& presence = self->second;
  // Clears the handling marks on every way out of this function. A mark left behind would make
  // Deliver count later sends as relays of this sender.
  struct Handling {
    RoomChannel& rooms;
    ~Handling() { rooms.handling_ = nullptr, rooms.handlingUser_ = 0; }
  } handling{*this};
  handling_ = &from;
  handlingUser_ = presence.userId;

  ParsedRoomFrame& parsed = prepared.parsed;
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
    // The second comma must be the last character. In "diff,1234," the commas are at 4 and 9 and
    // the length is 10, so kind is "diff" and the client time "1234". Anything else is dropped
    // without an answer.
    if (second == std::string::npos || second + 1 != data.size()) return FrameVerdict::Handled;
    std::string kind = data.substr(0, first);
    std::string clientMs = data.substr(first + 1, second - first - 1);
    std::int64_t parsed = 0;
    auto [end, ec] = std::from_chars(clientMs.data(), clientMs.data() + clientMs.size(), parsed);
    if ((kind != "diff" && kind != "diff_debug") || clientMs.empty() || ec != std::errc() ||
        end != clientMs.data() + clientMs.size()) {
      return FrameVerdict::Handled;
    }
    Frame answer;
    answer["action"] = "time";
    // The client's digits go back as they came, not reformatted, so the client can match them with
    // what it sent.
    answer["data"] = kind + "," + clientMs + "," + std::to_string(serverMs);
    from.SendText(Write(answer));
    return FrameVerdict::Handled;
  }

  if (action == "status") {
    // The frame's own "userId" is not trusted: the token named the account.
    const std::optional<std::uint32_t> uid = ParseUid(StringMember(frame, "uid"));
    const char* refusal = nullptr;
    if (!uid) {
      refusal = "names no valid uid";
    } else if (presence.uid && presence.uid != uid) {
      // A connection keeps the uid of its first accepted status. The lookup below does two things
      // at once: it claims a uid nobody has yet for this account, and finds the owner of one that
      // is taken.
      refusal = "names another uid than the connection's first";
    } else if (auto owner = uidOwners_.try_emplace(*uid, presence.userId).first; owner->second != presence.userId) {
      refusal = "names a uid of another account";
    } else if (engine::Unicode::Utf16Length(StringMember(frame, "userName")) > kMaxUserNameUnits) {
      refusal = "names a user name longer than 16 UTF-16 units";
    }
    if (refusal != nullptr) {
      engine::Debug::Log("devserver: refused a room status of user {}: it {}", presence.userId, refusal);
    }
    Frame answer;
    answer["action"] = "status";
    answer["success"] = refusal == nullptr;
    from.SendText(Write(answer));
    if (refusal == nullptr) {
      // Copied before SetRoom overwrites it, since the comparison and the farewell below need the
      // room just left.
      const std::string oldRoom = presence.room;
      // One insertion is enough: after the first accepted status the uid can no longer change, and
      // Disconnect takes the entry out.
      if (!presence.uid) byUid_[*uid].insert(&from);
      presence.uid = uid;
      presence.userName = StringMember(frame, "userName");
      SetRoom(&from, presence, Lower(StringMember(frame, "worldId")));
      // The periodic status of a member that stays is not news.
      if (presence.room != oldRoom) {
        // Groups and match rooms belong to a room, so a move ends them. Then the old room is told
        // an empty room name and the new one its own name; an empty worldId makes the second call
        // do nothing.
        LeaveMatching(from, presence);
        voice_.Recheck(presence.userId);
        RelayPresence(from, presence, oldRoom, "");
        RelayPresence(from, presence, presence.room, presence.room);
      }
    }
    return FrameVerdict::Handled;
  }

  // The matching handlers read the uid without checking it and build their keys from the room, so
  // both must be present here. Without them the frame falls through and is ignored.
  if ((action == "group-matching" || action == "room-matching") && presence.uid && !presence.room.empty()) {
    auto member = frame.find("data");
    const std::string_view data =
        member != frame.end() && member->is_string() ? member->get_ref<const std::string&>() : std::string_view();
    if (action == "group-matching") {
      HandleGroupMatching(from, presence, data);
    } else {
      HandleRoomMatching(from, presence, data);
    }
    return FrameVerdict::Handled;
  }
  if (action.starts_with("voice-")) {
    voice_.Handle(from, presence.userId, frame, action);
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
  // The sender may address its own room or that room's main room: from "plaza_3" both "plaza_3"
  // and "plaza" pass, "plaza_4" does not.
  if (action != "dm" && !IsMember(presence, room)) return FrameVerdict::Handled;
  if (action == "dm" && presence.room.empty()) return FrameVerdict::Handled;

  const bool aiFrame = (action == "msg" || action == "bmsg") && StringMember(frame, "hn") == "0";
  // Records are sealed for one uid, so the prepared ones serve only if that is still the sender's;
  // they are moved, not copied. AI frames are always parsed here, where the owners are known.
  RelayPayload payload =
      !aiFrame && prepared.payload && prepared.sealedFor == uid ? std::move(*prepared.payload)
      : aiFrame ? ParseAIRelayPayload(StringMember(frame, "data"),
                                    [&](std::uint32_t ai) {
                                      // An AI uid must be neither the sender's nor one an account
                                      // has claimed. The first connection to name a free one owns
                                      // it until it disconnects; another connection's records for
                                      // it are refused.
                                      if (ai == uid || uidOwners_.count(ai) != 0) return false;
                                      auto [owner, claimed] = aiOwners_.try_emplace(ai, &from);
                                      return claimed || owner->second == &from;
                                    })
              : ParseRelayPayload(StringMember(frame, "data"), uid);
  if (payload.refused > 0) {
    engine::Debug::Log("devserver: dropped {} {} record(s) of uid {}: {}", payload.refused, aiFrame ? "AI" : "room", uid,
                       payload.DescribeFaults());
  }
  if (payload.records.empty()) return FrameVerdict::Handled;

  // The relayed frame is built new, not copied. Action, room and checked records come from the
  // client, while hn and userId come from the presence, so a frame cannot speak for someone else,
  // and extra members are not passed on.
  Frame out;
  out["action"] = action;
  out["room"] = room;
  out["hn"] = std::to_string(uid);  // the sender stamp
  out["userId"] = presence.userId;  // and its account, which a relaunch keeps
  if (aiFrame) out["ai"] = true;
  if (action == "bmsg") {
    out["data"] = payload.records;
    out["timestamp"] = std::to_string(serverMs);
  } else {
    out["data"] = payload.isBatch ? BatchText(payload.records) : payload.records.front();
  }
  const auto outText = std::make_shared<const std::string>(Write(out));

  std::optional<std::uint32_t> target;
  if (action == "dm") {
    // In a direct message "room" holds the receiver's uid, so "1001" means the player with uid
    // 1001.
    target = ParseUid(room);
    if (!target) return FrameVerdict::Handled;
  }
  if (!target) {
    // Every member but the sender, which is one (IsMember above).
    auto count = [&](const auto& index) {
      auto members = index.find(room);
      return members == index.end() ? std::size_t{0} : members->second.size();
    };
    // Counted before anything is sent, so that a frame reaches all receivers or none. The two sets
    // never overlap: with 5 connections in "plaza" and 7 in its side rooms there are 11 receivers,
    // and a 300-byte frame costs 3300.
    const std::size_t receivers = count(rooms_) + count(mainRooms_) - 1;
    if (!TakeFanOutAllowance(presence.userId, presence.room, outText->size(), receivers)) {
      return FrameVerdict::Throttled;
    }
    ForEachMember(room, [&](RoomPeer& peer, const Presence&) {
      if (&peer != &from) peer.SendRelayed(outText, presence.userId);
    });
    return FrameVerdict::Handled;
  }
  // A direct message stays within the sender's room, where its receiver sees the sender
  // as a player: a peer elsewhere could otherwise put players and chat lines into a
  // world it is not in.
  auto holders = byUid_.find(*target);
  if (holders == byUid_.end()) return FrameVerdict::Handled;
  std::vector<RoomPeer*> receivers;
  for (RoomPeer* peer : holders->second) {
    // The rooms must be exactly equal here; sharing a main room is not enough. With nobody left
    // the cost is 0 and the frame counts as handled.
    if (peer != &from && peers_.at(peer).room == presence.room) receivers.push_back(peer);
  }
  if (!TakeFanOutAllowance(presence.userId, presence.room, outText->size(), receivers.size())) {
    return FrameVerdict::Throttled;
  }
  for (RoomPeer* peer : receivers) peer->SendRelayed(outText, presence.userId);
  return FrameVerdict::Handled;
}

namespace {

// `json` is text the client attached. It is passed on as it is, and read only for a join's
// maxPlayers and for the host's lobby message.
struct MatchingRequest {
  std::string type;
  std::string groupId;
  std::string json;
};

// Reads the three members of a matching request as the parser's tree would hold them
// (the last of a key named twice), without building the tree: a group's members and
// anything else the client puts in "data" are passed over.
class MatchingRequestReader {
 public:
  using Json = nlohmann::json;

  // A member as the tree would have it: missing and null read as "", other values
  // than strings refuse the request.
  struct Member {
    // Tells a value of the wrong type from an empty one. A later string under the same key
    // replaces the whole Member and so clears the mark again.
    bool refused = false;
    std::string text;
  };
  Member type, groupId, json;
  // Stays false for a top-level array, string or number, which parse without error but are no
  // request.
  bool object = false;

  bool null() { return Set(Member{}); }
  bool boolean(bool /*value*/) { return Set(Refused()); }
  bool number_integer(Json::number_integer_t /*value*/) { return Set(Refused()); }
  bool number_unsigned(Json::number_unsigned_t /*value*/) { return Set(Refused()); }
  bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) { return Set(Refused()); }
  bool string(Json::string_t& value) { return Set(Member{false, std::move(value)}); }
  bool binary(Json::binary_t& /*value*/) { return Set(Refused()); }
  bool start_object(std::size_t /*size*/) {
    if (depth_ == 0) object = true;
    return Open();
  }
  // Only keys of the top object count: {"x":{"type":"a"}} names no type, as the inner key is at
  // depth 2. Any other key clears member_, so that its value is passed over.
  bool key(Json::string_t& key) {
    if (depth_ == 1) {
      member_ = key == "type" ? &type : key == "group_id" ? &groupId : key == "json" ? &json : nullptr;
    }
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*size*/) { return Open(); }
  bool end_array() { return Close(); }
  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& /*error*/) {
    // Returning false stops the parse, and sax_parse reports it as false instead of throwing.
    return false;
  }

 private:
  static Member Refused() { return Member{true, {}}; }
  // A value of the top object's member just named.
  bool Set(Member value) {
    if (depth_ == 1 && member_ != nullptr) *member_ = std::move(value);
    return true;
  }
  bool Open() {
    // An object or array where one of the three strings belongs refuses the request. It is marked
    // before the depth grows, since the values inside arrive at a depth Set ignores.
    if (depth_ == 1 && member_ != nullptr) *member_ = Refused();
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  Member* member_ = nullptr;
};

// The GroupMatchingData.Data text of a matching frame; none when it is not one.
std::optional<MatchingRequest> ReadMatchingRequest(std::string_view data) {
  // The limits on depth and element count are checked on the raw text, before the parser spends
  // work on it.
  if (JsonTooDeep(data) || JsonTooManyElements(data, kMaxRoomJsonElements)) return std::nullopt;
  MatchingRequestReader reader;
  if (!nlohmann::json::sax_parse(data, &reader) || !reader.object) return std::nullopt;
  if (reader.type.refused || reader.groupId.refused || reader.json.refused) return std::nullopt;
  return MatchingRequest{std::move(reader.type.text), std::move(reader.groupId.text), std::move(reader.json.text)};
}

// The room is part of the key, so the same group id in two rooms means two groups. GroupState
// splits the key at the first line feed again.
std::string GroupKey(const std::string& room, const std::string& groupId) { return room + "\n" + groupId; }

// Slots of a new matching room. The lobby's join carries no payload, and its room game
// (the sheep game) seats 8; a join may still ask {"maxPlayers": n}, 2 to 16.
constexpr int kLobbyRoomSlots = 8;
// {"maxPlayers":20} gives 16, {"maxPlayers":1} gives 2, and text that is no object or has no whole
// number there gives 8.
int MaxPlayersOf(const std::string& json) {
  const nlohmann::json parsed = ParseBoundedJson<nlohmann::json>(json, kMaxRoomJsonElements);
  if (parsed.is_object()) {
    auto it = parsed.find("maxPlayers");
    if (it != parsed.end() && it->is_number_integer()) return std::clamp(it->get<int>(), 2, 16);
  }
  return kLobbyRoomSlots;
}

}  // namespace

namespace {

// `text` escaped as WriteRoomFrame escapes a string member, without the quotes, so that
// an answer written in parts is the same bytes as the frame it stands for. Printable
// ASCII is escaped here; anything else (controls, UTF-8, invalid bytes to replace) by
// the writer itself. Escaping goes character by character, so parts cut at ASCII
// characters of valid UTF-8 escape as their whole does.
void AppendEscaped(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  // `run` is where the text not yet copied starts. At a quote or backslash the part before it is
  // copied, a backslash is added, and the character itself becomes the start of the next run: a"b
  // is written as a, then \, then "b.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 0x20 && c <= 0x7e && c != '"' && c != '\\') continue;
    if (c < 0x20 || c > 0x7e) {
      // Starts over from what `out` held at the call, since the writer escapes the whole text
      // again. The copy below leaves out the quotes the writer puts around it.
      out.resize(start);
      const std::string quoted = WriteRoomFrame(RoomFrame(std::string(text)));
      out.append(quoted, 1, quoted.size() - 2);
      return;
    }
    out.append(text, run, i - run);
    out += '\\';
    run = i;
  }
  out.append(text, run, text.size() - run);
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

// `text` as a JSON string inside the JSON string of a frame's "data": that text is
// written escaped in place, not written and then escaped as a whole.
void AppendNestedString(std::string& out, std::string_view text) {
  // Escapes twice, once as a string of the inner JSON and once as part of the outer string: x
  // becomes \"x\", and a quote inside the text becomes \\\".
  std::string quoted;
  AppendString(quoted, text);
  AppendEscaped(out, quoted);
}

}  // namespace

// Builds the group's state as one text for all receivers. An empty key, or a group that no longer
// exists, gives an empty member list and an empty host, which is how a refused or departed client
// is answered.
std::shared_ptr<const std::string> RoomChannel::GroupState(const std::string& group, const std::string& type,
                                                           const std::string& json, std::uint32_t sender) const {
  // Written by hand: one answer goes to a group of up to hundreds, at each of their joins.
  const std::size_t cut = group.find('\n');
  const std::string_view groupId = cut == std::string::npos ? std::string_view() : std::string_view(group).substr(cut + 1);
  const std::string_view room = cut == std::string::npos ? std::string_view() : std::string_view(group).substr(0, cut);
  std::vector<std::uint32_t> members;
  std::optional<std::uint32_t> host;
  if (auto it = groups_.find(group); !group.empty() && it != groups_.end()) {
    members.reserve(it->second.size());
    for (const auto& [join, member] : it->second) {
      if (member.uid == 0) continue;
      // The host is the first member with a uid in the group's own order, the same rule as in
      // HostOf, which decides whose lobby messages count. It has to be taken before the sort
      // below, which puts the uids in numeric order.
      if (!host) host = member.uid;
      members.push_back(member.uid);
    }
  }
  std::sort(members.begin(), members.end());
  std::string out = R"({"action":"group-matching","room":)";
  // An estimate to avoid regrowing: a uid has up to ten digits and takes four more characters for
  // its escaped quotes. A longer text still fits, as the string grows.
  out.reserve(members.size() * 14 + json.size() * 2 + room.size() + groupId.size() * 2 + 160);
  AppendString(out, room);
  // From here on the text is inside the "data" string, so its quotes are written with their
  // backslash already in place.
  out += R"(,"hn":")" + std::to_string(sender) + R"(","data":"{\"members\":[)";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i != 0) out += ',';
    out += R"(\")";
    out += std::to_string(members[i]);
    out += R"(\")";
  }
  out += R"(],\"type\":)";
  AppendNestedString(out, type);
  out += R"(,\"group_id\":)";
  AppendNestedString(out, groupId);
  out += R"(,\"json\":)";
  AppendNestedString(out, json);
  out += R"(,\"host\":)";
  AppendNestedString(out, host ? std::to_string(*host) : std::string());
  out += R"(}"})";
  return std::make_shared<const std::string>(std::move(out));
}

void RoomChannel::SendToGroup(const std::string& group, const std::shared_ptr<const std::string>& text,
                              RoomPeer* except) {
  auto members = groups_.find(group);
  if (group.empty() || members == groups_.end()) return;
  for (const auto& [join, member] : members->second) {
    if (member.peer != except) Deliver(*member.peer, text);
  }
}

// With `only` set, that connection alone is answered, even when no such match room exists;
// otherwise the room's members except `except` are told. An unknown id gives success false, an
// empty room id and slot -1.
void RoomChannel::SendMatchState(const std::string& id, const std::string& type, const std::string& json,
                                 std::uint32_t sender, RoomPeer* only, RoomPeer* except) {
  auto room = matchRooms_.find(id);
  const bool found = room != matchRooms_.end();
  // Each receiver is told its own slot; the rest of "data" is written once for all of
  // them, escaped in place.
  std::string players = "[";
  int occupied = 0;
  if (found) {
    const auto& slots = room->second.slots;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      const auto& holder = slots[slot];
      if (holder) ++occupied;
      if (slot != 0) players += ',';
      players += R"({\"slot_number\":)" + std::to_string(slot) + R"(,\"player_id\":\")";
      if (holder) players += std::to_string(*holder);
      players += holder ? R"(\",\"is_occupied\":true})" : R"(\",\"is_occupied\":false})";
    }
  }
  players += ']';
  // With eight slots of which three are held, total_players is 3 and available_slots is 5.
  const int available = found ? static_cast<int>(room->second.slots.size()) - occupied : 0;
  std::string escapedHead = R"({\"type\":)";
  AppendNestedString(escapedHead, type);
  escapedHead += R"(,\"success\":)";
  escapedHead += found ? "true" : "false";
  escapedHead += R"(,\"room_id\":)";
  AppendNestedString(escapedHead, found ? std::string_view(id) : std::string_view());
  escapedHead += R"(,\"slot_number\":)";
  std::string escapedTail = R"(,\"total_players\":)" + std::to_string(occupied) + R"(,\"available_slots\":)" +
                            std::to_string(available) + R"(,\"json\":)";
  AppendNestedString(escapedTail, json);
  escapedTail += R"(,\"players\":)" + players + '}';
  const std::string stamp = R"(,"hn":")" + std::to_string(sender) + R"(","data":")";
  std::string roomText;
  if (found) AppendString(roomText, room->second.channelRoom);
  auto textFor = [&](const Presence& receiver) {
    int own = -1;
    if (found) {
      for (std::size_t slot = 0; slot < room->second.slots.size(); ++slot) {
        const auto& holder = room->second.slots[slot];
        // An empty slot must be ruled out first, as an empty optional would equal the uid of a
        // receiver that has none.
        if (holder && holder == receiver.uid) own = static_cast<int>(slot);
      }
    }
    std::string out = R"({"action":"room-matching","room":)";
    out.reserve(out.size() + roomText.size() + stamp.size() + escapedHead.size() + escapedTail.size() + 16);
    if (found) {
      out += roomText;
    } else {
      // Without a match room there is no channel room to name, so the receiver's own room is used.
      AppendString(out, receiver.room);
    }
    out += stamp;
    out += escapedHead;
    out += std::to_string(own);
    out += escapedTail;
    out += "\"}";
    return std::make_shared<const std::string>(std::move(out));
  };
  if (only != nullptr) {
    auto self = peers_.find(only);
    if (self != peers_.end()) Deliver(*only, textFor(self->second));
    return;
  }
  if (!found || id.empty()) return;
  for (RoomPeer* peer : room->second.members) {
    if (peer != except) Deliver(*peer, textFor(peers_.at(peer)));
  }
}

// Moves a connection between groups, keeping groups_ and the presence in step. Each entry takes a
// new, higher join number. A group is erased with its last member, so a key found in groups_ is a
// group with someone in it, which AcceptLobbyMessage relies on.
void RoomChannel::SetGroup(RoomPeer& peer, Presence& presence, std::string key) {
  if (auto group = groups_.find(presence.group); !presence.group.empty() && group != groups_.end()) {
    group->second.erase(presence.groupJoin);
    if (group->second.empty()) groups_.erase(group);
  }
  presence.group = std::move(key);
  if (presence.group.empty()) return;
  presence.groupJoin = nextGroupJoin_++;
  groups_[presence.group].emplace(presence.groupJoin, GroupMember{&peer, presence.uid.value_or(0)});
}

// Changes only who receives the match room's messages. Slots are not touched: the join handler
// fills them and LeaveMatchRoom frees them. The new room must already be in matchRooms_, or the
// connection is not listed there.
void RoomChannel::SetMatchRoom(RoomPeer& peer, Presence& presence, std::string id) {
  if (auto room = matchRooms_.find(presence.matchRoom); room != matchRooms_.end()) room->second.members.erase(&peer);
  presence.matchRoom = std::move(id);
  if (auto room = matchRooms_.find(presence.matchRoom); room != matchRooms_.end()) room->second.members.insert(&peer);
}

void RoomChannel::LeaveGroup(RoomPeer& from, Presence& presence) {
  if (!presence.uid || presence.group.empty()) return;
  const std::string group = presence.group;
  SetGroup(from, presence, std::string());
  // The state is built after the leaver is out, so it lists those who remain. If nobody does, the
  // group is gone and nothing is sent.
  SendToGroup(group, GroupState(group, "group-matching-leave", "", *presence.uid), &from);
}

void RoomChannel::LeaveMatchRoom(RoomPeer& from, Presence& presence) {
  if (!presence.uid || presence.matchRoom.empty()) return;
  const std::string id = presence.matchRoom;
  SetMatchRoom(from, presence, std::string());
  auto room = matchRooms_.find(id);
  if (room == matchRooms_.end()) return;
  for (auto& holder : room->second.slots) {
    // Slots hold uids, not connections, so every slot with the leaver's uid is freed. The room
    // lives as long as one slot is held.
    if (holder == presence.uid) holder.reset();
  }
  const bool empty = std::none_of(room->second.slots.begin(), room->second.slots.end(),
                                  [](const auto& holder) { return holder.has_value(); });
  if (empty) {
    matchRooms_.erase(room);
  } else {
    SendMatchState(id, "room-matching-info", room->second.json, *presence.uid, nullptr, &from);
  }
}

void RoomChannel::LeaveMatching(RoomPeer& from, Presence& presence) {
  LeaveGroup(from, presence);
  LeaveMatchRoom(from, presence);
}

void RoomChannel::HandleGroupMatching(RoomPeer& from, Presence& presence, std::string_view data) {
  const std::optional<MatchingRequest> request = ReadMatchingRequest(data);
  const std::uint32_t uid = *presence.uid;
  if (!request) {
    engine::Debug::LogDebug("devserver: dropped a group-matching frame of uid {}: its data is no request", uid);
    return;
  }
  if (request->type == "group-matching-join") {
    if (request->groupId.empty()) return;
    const std::string key = GroupKey(presence.room, request->groupId);
    if (!MayJoinGroup(presence, key, request->groupId)) {
      engine::Debug::Log("devserver: refused uid {} a group it was not asked into", uid);
      Deliver(from, GroupState(std::string(), request->type, "", uid));  // no members: nothing told
      return;
    }
    // One group per account: its other connections leave theirs.
    for (RoomPeer* peer : byAccount_[presence.userId]) {
      if (peer != &from) LeaveGroup(*peer, peers_.at(peer));
    }
    // Joining the group one is already in keeps the join number, and with it a host's place; the
    // state is just sent again. Otherwise the old group is left first, so that its members are
    // told.
    if (presence.group != key) {
      LeaveGroup(from, presence);
      SetGroup(from, presence, key);
    }
    SendToGroup(key, GroupState(key, request->type, request->json, uid), nullptr);
  } else if (request->type == "group-matching-leave") {
    // The leaver is told the same as the members it left.
    const std::string group = presence.group;
    SetGroup(from, presence, std::string());
    // Built after the removal, so the leaver is no longer listed. Without a group the key is
    // empty: no one else is told, and the leaver gets an empty state.
    const auto text = GroupState(group, request->type, request->json, uid);
    SendToGroup(group, text, nullptr);
    Deliver(from, text);
  } else if (request->type == "group-matching-info") {
    Deliver(from, GroupState(presence.group, request->type, "", uid));
  } else if (request->type == "group-matching-msg") {
    if (!AcceptLobbyMessage(presence, request->json)) {
      const std::uint64_t dropped = ++presence.droppedLobbyMessages;
      // Finds the highest power of ten not above the count. At 37 dropped it is 10 and nothing is
      // logged; at 100 both are equal and the message goes out.
      std::uint64_t mark = 1;
      while (mark * 10 <= dropped) mark *= 10;
      if (dropped == mark) {
        engine::Debug::Log("devserver: dropped lobby message {} of uid {}: it is no host's, or its start names no new "
                           "group (logged at 1, 10, 100, ...)",
                           dropped, uid);
      }
      return;
    }
    SendToGroup(presence.group, GroupState(presence.group, request->type, request->json, uid), &from);
  }
}

void RoomChannel::HandleRoomMatching(RoomPeer& from, Presence& presence, std::string_view data) {
  const std::optional<MatchingRequest> request = ReadMatchingRequest(data);
  const std::uint32_t uid = *presence.uid;
  if (!request) {
    engine::Debug::LogDebug("devserver: dropped a room-matching frame of uid {}: its data is no request", uid);
    return;
  }
  if (request->type == "room-matching-join") {
    // A second join takes no second slot; it is answered with the current state. While
    // presence.matchRoom is set its room exists, because the connection's uid still holds a slot
    // there.
    if (!presence.matchRoom.empty()) {
      SendMatchState(presence.matchRoom, "room-matching-joined", matchRooms_[presence.matchRoom].json, uid, &from, nullptr);
      return;
    }
    // One slot per account: its other connections give theirs up.
    for (RoomPeer* peer : byAccount_[presence.userId]) {
      if (peer != &from) LeaveMatchRoom(*peer, peers_.at(peer));
    }
    const int maxPlayers = MaxPlayersOf(request->json);
    std::string chosen;
    std::uint64_t oldest = 0;
    // Looks for the oldest room with a free slot, in the same channel room and of the same size,
    // so earlier rooms fill up first. Age goes by number and not by id, since as text "-match-10"
    // sorts before "-match-2".
    for (auto& [id, room] : matchRooms_) {
      const bool open = std::any_of(room.slots.begin(), room.slots.end(), [](const auto& h) { return !h.has_value(); });
      if (room.channelRoom == presence.room && room.maxPlayers == maxPlayers && open &&
          (chosen.empty() || room.number < oldest)) {
        chosen = id;
        oldest = room.number;
      }
    }
    if (chosen.empty()) {
      const std::uint64_t number = nextMatchRoom_++;
      chosen = presence.room + "-match-" + std::to_string(number);
      MatchRoom room;
      room.number = number;
      room.channelRoom = presence.room;
      room.maxPlayers = maxPlayers;
      room.slots.resize(static_cast<std::size_t>(maxPlayers));
      // The room must be in the map before SetMatchRoom runs, which looks it up to add the member.
      matchRooms_.emplace(chosen, std::move(room));
    }
    MatchRoom& room = matchRooms_[chosen];
    // Takes the lowest free slot, so one given up in the middle is filled before those after it.
    for (auto& holder : room.slots) {
      if (!holder) {
        holder = uid;
        break;
      }
    }
    // The latest join's payload replaces the earlier one and is what info requests and repeated
    // joins are answered with.
    room.json = request->json;
    SetMatchRoom(from, presence, chosen);
    SendMatchState(chosen, "room-matching-joined", request->json, uid, nullptr, nullptr);
  } else if (request->type == "room-matching-leave") {
    LeaveMatchRoom(from, presence);
    // The leaver is told it is out: no room, success false.
    SendMatchState(std::string(), request->type, request->json, uid, &from, nullptr);
  } else if (request->type == "room-matching-info") {
    // Checked with count first, because operator[] on an unknown id would create an empty match
    // room.
    const std::string json = matchRooms_.count(presence.matchRoom) ? matchRooms_[presence.matchRoom].json : std::string();
    SendMatchState(presence.matchRoom, request->type, json, uid, &from, nullptr);
  } else if (request->type == "room-matching-msg") {
    // Without a match room this sends nothing, as no single receiver is named.
    SendMatchState(presence.matchRoom, request->type, request->json, uid, nullptr, &from);
  }
}


bool RoomChannel::MayJoinGroup(const Presence& presence, const std::string& key, const std::string& groupId) const {
  // The lobby's groups are the matching areas of the world, open to all who walk in.
  if (groupId.starts_with("matching-")) return true;
  // A grant belongs to the account and to the key with its room, so it does not open a group of
  // the same name in another room. Joining does not use it up.
  auto grants = groupGrants_.find(presence.userId);
  return grants != groupGrants_.end() && grants->second.count(key) != 0;
}

std::optional<std::uint32_t> RoomChannel::HostOf(const std::string& key) const {
  auto group = groups_.find(key);
  if (group == groups_.end()) return std::nullopt;
  for (const auto& [join, member] : group->second) {
    if (member.uid != 0) return member.uid;
  }
  return std::nullopt;
}

// Decides whether a lobby message is passed on. Only the group's host may send one. Messages that
// are not a start pass without further checks; a start must name a new group, and as a side effect
// lets all present members into it.
bool RoomChannel::AcceptLobbyMessage(const Presence& from, const std::string& json) {
  // The lobby's message: {"type": 0 waiting | 1 start | 2 end, "count": …, "groupID": "<new group>"}.
  constexpr int kStart = 1;
  constexpr std::size_t kGrantsPerAccount = 16;
  if (from.group.empty() || !from.uid || HostOf(from.group) != from.uid) return false;
  const nlohmann::json message = ParseBoundedJson<nlohmann::json>(json, kMaxRoomJsonElements);
  if (!message.is_object()) return false;
  auto type = message.find("type");
  if (type == message.end() || !type->is_number_integer()) return false;
  if (type->get<std::int64_t>() != kStart) return true;
  auto groupId = message.find("groupID");
  if (groupId == message.end() || !groupId->is_string()) return false;
  const std::string& id = groupId->get_ref<const std::string&>();
  // Ids with this prefix are open to all without a grant, so a start may not name one as its
  // private group.
  if (id.empty() || id.starts_with("matching-")) return false;
  const std::string key = GroupKey(from.room, id);
  if (groups_.count(key) != 0) return false;  // a group that is running already
  auto group = groups_.find(from.group);
  if (group == groups_.end() || group->second.size() < 2) return false;  // a match needs another player
  // The grants are stored before the message is relayed, so the join that follows finds them. The
  // host is among the members and gets one too.
  for (const auto& [join, member] : group->second) {
    auto& grants = groupGrants_[peers_.at(member.peer).userId];
    // A full set is emptied as a whole: the 17th grant leaves an account with that one alone, and
    // the earlier groups need a new start.
    if (grants.size() >= kGrantsPerAccount) grants.clear();
    grants.insert(key);
  }
  return true;
}

}  // namespace hv::devserver
