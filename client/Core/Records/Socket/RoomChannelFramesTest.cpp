/*
 * Holds RoomChannelFrames and the matching payloads to exact texts and results. Messages and
 * payloads are built in code and compared as whole strings, so a change of spacing, field order or
 * default handling fails a test. The reading tests go the other way and feed raw JSON literals,
 * among them malformed frames and members of the wrong kind.
 */
#include "Core/Records/Socket/RoomChannelFrames.h"
#include "Core/Records/Socket/RoomMatchingData.h"

#include "engine/Core/Exception.h"

#include "socket-message.pb.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(RoomChannelFramesTest, RequestsAreWrittenSpacedWithEveryPlainFieldAndTheSetOptionalOnes) {
  socket::EchoRequest echo;
  echo.set_action("echo");
  echo.set_room("");
  echo.set_hn("42");
  echo.set_data("1767225600000");
  EXPECT_EQ(RoomChannelFrames::Write(echo),
            R"({ "action": "echo", "room": "", "hn": "42", "data": "1767225600000" })");

  socket::TimeRequest time;
  time.set_action("time");
  time.set_data("diff,1000,");
  EXPECT_EQ(RoomChannelFrames::Write(time), R"({ "action": "time", "data": "diff,1000," })");

  // Only four fields are set; the others must still appear, as 0 or as an empty text.
  socket::StatusRequest status;
  status.set_action("status");
  status.set_env("dev");
  status.set_uid("7");
  status.set_worldid("novim-skyland");
  EXPECT_EQ(RoomChannelFrames::Write(status),
            R"({ "action": "status", "env": "dev", "uid": "7", "userId": 0, "userName": "", )"
            R"("profileImageUrl": "", "worldId": "novim-skyland", "worldName": "" })");

  socket::BatchMessageRequest batch;
  batch.set_action("bmsg");
  batch.set_room("novim-skyland");
  batch.set_hn("7");
  // The data is itself JSON text holding JSON text, so writing it escapes once more: the inner \"
  // comes out as \\\".
  batch.set_data(R"({"data":["{\"ua\":10}"]})");
  EXPECT_EQ(RoomChannelFrames::Write(batch),
            R"({ "action": "bmsg", "room": "novim-skyland", "hn": "7", "data": "{\"data\":[\"{\\\"ua\\\":10}\"]}" })");
}

TEST(RoomChannelFramesTest, ResponsesSkipUnknownMembersAndTakeTimestampsAsTextOrNumber) {
  const auto a = RoomChannelFrames::Read<socket::BatchMessageResponse>(
      R"({"action":"bmsg","room":"r","data":["x","y"],"timestamp":"1767225600000","hn":"7","operator":true})");
  const auto b = RoomChannelFrames::Read<socket::BatchMessageResponse>(
      R"({"action":"bmsg","room":"r","data":["x","y"],"timestamp":1767225600000})");
  EXPECT_EQ(a.timestamp(), 1767225600000);
  // Comparing the serialized bytes covers all fields at once. Only the first frame has "hn" and
  // "operator", so equality also shows that these leave no trace in the message.
  EXPECT_EQ(a.SerializeAsString(), b.SerializeAsString());
  // Two kinds of failure end in the same exception: text that breaks off, and well-formed JSON
  // whose member has the wrong kind.
  EXPECT_THROW(RoomChannelFrames::Read<socket::EchoResponse>("{\"action\":"), engine::FormatException);
  EXPECT_THROW(RoomChannelFrames::Read<socket::EchoResponse>(R"({"action":"echo","data":5})"), engine::FormatException);
}

TEST(RoomChannelFramesTest, TheActionIsTheFirstCompactActionMember) {
  struct Case {
    std::string text;
    std::optional<std::string> action;
  };
  const Case cases[] = {
      {R"({"action":"bmsg","room":"r"})", "bmsg"},
      {R"({ "action": "bmsg" })", std::nullopt},                           // spaced: not the server's form
      {R"({"action":"","x":{"action":"msg"}})", "msg"},                   // an empty value is no match
      {R"({"data":"{\"action\":\"notification\"}","action":"msg"})", "msg"},  // escaped quotes are no match
      {R"({"action":"echo)", std::nullopt},                               // no closing quote
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto found = RoomChannelFrames::FindAction(c.text);
    // The view is copied into a string so that a found action and none can both be compared with
    // the expected optional.
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, c.action) << c.text;
  }
}

TEST(RoomChannelFramesTest, RelayedFramesGiveTheirDataWithTheServersStampAndMark) {
  auto batch = RoomChannelFrames::ReadRelayed(
      R"({"action":"bmsg","room":"r","data":["a","b"],"timestamp":"1","hn":"42","userId":77,"operator":true})", true);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->room, "r");
  EXPECT_EQ(batch->data, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(batch->senderUid, 42u);
  EXPECT_EQ(batch->senderUserId, 77);
  EXPECT_TRUE(batch->fromOperator);

  // All three marks are malformed here, letters for the uid and texts for the account and the
  // operator mark, yet the frame itself must still be read.
  auto single = RoomChannelFrames::ReadRelayed(R"({"action":"msg","room":"r","hn":"x","userId":"5","operator":"yes","data":"a"})", false);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->data, (std::vector<std::string>{"a"}));
  EXPECT_EQ(single->senderUid, std::nullopt);  // a stamp that is no uid is none
  EXPECT_EQ(single->senderUserId, std::nullopt);
  EXPECT_FALSE(single->fromOperator);          // only the JSON true marks

  // These must refuse the whole frame: one text where a list is expected, a number as the room,
  // and a list as the outermost value.
  EXPECT_FALSE(RoomChannelFrames::ReadRelayed(R"({"action":"bmsg","room":"r","data":"a"})", true));
  EXPECT_FALSE(RoomChannelFrames::ReadRelayed(R"({"action":"msg","room":5,"data":"a"})", false));
  EXPECT_FALSE(RoomChannelFrames::ReadRelayed(R"(["action"])", false));
}

TEST(RoomChannelFramesTest, MatchingPayloadsAreFlatObjectsOfTheirFieldNames) {
  // slot_number and json stay untouched and must still be written, as 0 and as an empty text.
  RoomMatchingData::Data room;
  room.type = "room-matching-joined";
  room.success = true;
  room.room_id = "novim-skyland-match-1";
  room.total_players = 2;
  room.available_slots = 2;
  room.players = {{0, "11", true}, {1, "12", true}};
  const std::string text = engine::RecordJson::ToJson(room);
  EXPECT_EQ(text,
            R"({"type":"room-matching-joined","success":true,"room_id":"novim-skyland-match-1","slot_number":0,)"
            R"("total_players":2,"available_slots":2,"json":"","players":[{"slot_number":0,"player_id":"11",)"
            R"("is_occupied":true},{"slot_number":1,"player_id":"12","is_occupied":true}]})");
  // Equality also compares sender_uid, which is not among the HV_RECORD fields and so never
  // reaches the text; the round trip holds because it is 0 on both sides.
  EXPECT_EQ(engine::RecordJson::FromJson<RoomMatchingData::Data>(text), room);
  // Two players and two free slots make 4.
  EXPECT_EQ(room.max_slots(), 4);
  // The constructor takes type, group and payload, but the text follows the HV_RECORD order, with
  // members first and host last.
  EXPECT_EQ(engine::RecordJson::ToJson(GroupMatchingData::Data("group-matching-join", "g1", "")),
            R"({"members":[],"type":"group-matching-join","group_id":"g1","json":"","host":""})");
}

}  // namespace
}  // namespace hv
