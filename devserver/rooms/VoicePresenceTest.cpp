/*
 * Drives voice frames through a whole RoomChannel and checks what each connection gets back. A
 * frame goes in through Send, and the answers and news land in the peers' own queues in order of
 * arrival. Take removes the oldest one, so a frame that a test leaves untaken shifts every later
 * expectation on that peer.
 */
#include "devserver/rooms/VoicePresence.h"

#include "devserver/rooms/RoomChannel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv::devserver {
namespace {

using Json = nlohmann::json;

class Peer : public RoomPeer {
 public:
  // Presence answers and relays are the room's business, not the voice's.
  void SendText(std::string text) override {
    // Text that is not JSON throws here and so fails the running test.
    Json frame = Json::parse(text);
    if (frame.value("action", "") != "status") frames.push_back(std::move(frame));
  }
  Json Take() {
    // ASSERT_* cannot be used in a function that returns a value, so the failure is recorded and
    // the next line keeps front() off an empty vector.
    EXPECT_FALSE(frames.empty());
    if (frames.empty()) return {};
    Json first = frames.front();
    frames.erase(frames.begin());
    return first;
  }
  std::vector<Json> frames;
};

class VoicePresenceTest : public ::testing::Test {
 protected:
  VoicePresenceTest() {
    // The numbers are the account ids; LoginAndJoin derives the same ones from the peer's address.
    rooms.Connect(a, 1);
    rooms.Connect(b, 2);
    rooms.Connect(c, 3);
  }
  void Send(Peer& from, const Json& frame) {
    // A failed assertion ends only this helper, and the test that called it runs on.
    ASSERT_EQ(rooms.HandleFrame(from, frame.dump(), 0), FrameVerdict::Handled) << frame.dump();
  }
  // In the channel's room first: a channel is its room's.
  void LoginAndJoin(Peer& peer, const std::string& id, const std::string& channel) {
    const int uid = &peer == &a ? 1 : &peer == &b ? 2 : 3;
    Send(peer, {{"action", "status"}, {"uid", std::to_string(uid)}, {"userName", "n"}, {"worldId", channel}});
    Send(peer, {{"action", "voice-login"}, {"participant", id}});
    // Takes the login answer away, so the caller finds the answer to the join first.
    EXPECT_EQ(peer.Take(), (Json{{"action", "voice-login"}, {"success", true}}));
    Send(peer, {{"action", "voice-join"}, {"channel", channel}});
  }

  RoomChannel rooms;
  Peer a, b, c;
};

TEST_F(VoicePresenceTest, MembersSeeEachOtherAndEachOthersMuteStateAndLevel) {
  LoginAndJoin(a, "pa", "room1");
  Json joined = a.Take();
  EXPECT_EQ(joined["action"], "voice-joined");
  EXPECT_EQ(joined["participants"].size(), 1u);
  // Nobody else is in the channel yet; b learns this state from the participant list when it
  // joins.
  Send(a, {{"action", "voice-state"}, {"muted", false}, {"speech", true}, {"energy", 0.4}});

  LoginAndJoin(b, "pb", "room1");
  Json seen = b.Take();
  ASSERT_EQ(seen["participants"].size(), 2u);
  EXPECT_EQ(seen["participants"][0]["id"], "pb");  // self first
  EXPECT_EQ(seen["participants"][1], (Json{{"id", "pa"}, {"muted", false}, {"speech", true}, {"energy", 0.4}}));
  EXPECT_EQ(a.Take()["participant"]["id"], "pb");  // voice-added

  // A muted member's level is silence, whatever it claims.
  Send(a, {{"action", "voice-state"}, {"muted", true}, {"speech", true}, {"energy", 7}});
  // The claimed 7 is outside 0..1 as well, but the mute alone already brings speech to false and
  // energy to 0.
  Json updated = b.Take();
  EXPECT_EQ(updated["action"], "voice-updated");
  EXPECT_EQ(updated["participant"], (Json{{"id", "pa"}, {"muted", true}, {"speech", false}, {"energy", 0.0}}));

  // Another channel hears nothing; a leave and a lost connection are news to the channel.
  LoginAndJoin(c, "pc", "room2");
  EXPECT_EQ(c.Take()["participants"].size(), 1u);
  Send(a, {{"action", "voice-leave"}});
  // This being a's next frame also shows that its own voice-state was not echoed to it.
  EXPECT_EQ(a.Take(), (Json{{"action", "voice-left"}, {"channel", "room1"}}));
  EXPECT_EQ(b.Take(), (Json{{"action", "voice-removed"}, {"channel", "room1"}, {"participant", "pa"}}));
  EXPECT_EQ(rooms.Voice().MemberCount("room1"), 1u);
  rooms.Disconnect(b);
  EXPECT_EQ(rooms.Voice().MemberCount("room1"), 0u);
  // c sat in room2 throughout, so none of room1's news may have reached it.
  EXPECT_TRUE(c.frames.empty());
}

TEST_F(VoicePresenceTest, ParticipantIdsBelongToOneAccountAndBadFramesDoNothing) {
  Send(a, {{"action", "voice-login"}, {"participant", "shared"}});
  EXPECT_TRUE(a.Take()["success"]);
  Send(b, {{"action", "voice-login"}, {"participant", "shared"}});
  EXPECT_FALSE(b.Take()["success"]);
  // Without a login, and with members of the wrong types or sizes: no answer, no member.
  for (const Json& bad : {Json{{"action", "voice-join"}, {"channel", 5}},
                          Json{{"action", "voice-join"}, {"channel", std::string(300, 'x')}},
                          Json{{"action", "voice-login"}, {"participant", ""}}, Json{{"action", "voice-state"}}}) {
    Send(c, bad);
  }
  // Exactly one answer for four bad frames: the joins and the state are dropped in silence, yet
  // HandleFrame still reports them as Handled.
  EXPECT_EQ(c.Take()["success"], false);  // the empty participant is refused
  EXPECT_TRUE(c.frames.empty());
  // b's only login was refused, so its join is ignored like that of a connection that never logged
  // in.
  Send(b, {{"action", "voice-join"}, {"channel", "room1"}});
  EXPECT_TRUE(b.frames.empty());
  EXPECT_EQ(rooms.Voice().MemberCount("room1"), 0u);
}

}  // namespace
}  // namespace hv::devserver
