/*
 * Pins the numbers of the record kinds, the exact text of the envelope, and how RecordText sorts,
 * refuses and reads incoming texts. Envelopes are compared as whole strings, so key order and
 * number format count. The RecordText tests run tables of input and expected result, printing the
 * input on a mismatch, and set accepted texts beside near misses. The depth test builds its input
 * from kMaxRecordDepth, so its accepted text follows a change of that limit.
 */
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/Records/Socket/WSMatchingType.h"
#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Data/RecordJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hv;
using engine::RecordJson;

TEST(RoomRecordsTest, KindsAreTheSixtyFixedNumbers) {
  EXPECT_EQ(AllWSDataTypes().size(), 60u);
  // 8 and 53 are gaps in the numbering, whereas -1 below is a kind of its own and must not read as
  // none.
  EXPECT_EQ(ToWSDataType(8), std::nullopt);
  EXPECT_EQ(ToWSDataType(53), std::nullopt);
  EXPECT_EQ(ToWSDataType(-1), WSDataType::None);
  EXPECT_EQ(ToWSDataType(9990), WSDataType::Test_Sound);
  // 2^32 + 2 would turn into 2 if it were narrowed to 32 bits before the lookup.
  EXPECT_EQ(ToWSDataType(int64_t{1} << 32 | 2), std::nullopt);
  EXPECT_EQ(MemberName(WSDataType::Change_WeakPointDamageMultiplier), "Change_WeakPointDamageMultiplier");
  for (WSDataType kind : {WSDataType::ForceSceneChange, WSDataType::Change_Mute, WSDataType::Change_VoiceRole,
                          WSDataType::Change_MicMode, WSDataType::Change_MicVolume, WSDataType::Admin_Message,
                          WSDataType::ForceReSize, WSDataType::ForceEmote, WSDataType::Change_IsPerformer,
                          WSDataType::Change_Avatar, WSDataType::Graphic, WSDataType::Enable_Avatar_Button,
                          WSDataType::Screen, WSDataType::Auction, WSDataType::Avatar_Count}) {
    EXPECT_TRUE(IsOperatorKind(kind)) << MemberName(kind);
  }
  // Counterexamples, without which a function that says true to everything would pass the loop
  // above.
  EXPECT_FALSE(IsOperatorKind(WSDataType::SpeakerRequest));
  EXPECT_FALSE(IsOperatorKind(WSDataType::TextChat));
  EXPECT_EQ(ToKebabName(WSMatchingType::RoomMatchingLeave), "room-matching-leave");
}

// The envelope's keys in their order, compact, for each kind of payload.
TEST(RoomRecordsTest, EnvelopeAndBatchTextsAreExact) {
  TextChatData line;
  line.userID = 7;
  line.name = "Rin";
  line.msg = "hi";
  // The uid lies above 2147483647, so handling it as a signed 32-bit number would show up in the
  // text as a negative one.
  WSSyncData<TextChatData> chat{WSDataType::TextChat, 4000000000u, 1700000000123, line};
  const std::string chatText = RecordJson::ToJson(chat);
  EXPECT_EQ(chatText,
            R"({"ua":6,"uid":4000000000,"time":1700000000123,"data":{"userID":7,"name":"Rin","msg":"hi",)"
            R"("twitterID":"","profileImageURL":"","isQKSystemChat":false}})");
  EXPECT_EQ(RecordJson::ToJson(WSSyncData<std::string>{WSDataType::Move, 1, -5, "1:2:3"}),
            R"({"ua":10,"uid":1,"time":-5,"data":"1:2:3"})");
  // 1.5 has an exact binary form, so the expected text does not depend on how a float is rounded.
  EXPECT_EQ(RecordJson::ToJson(WSSyncData<float>{WSDataType::Change_PlayerSize, 1, 2, 1.5f}),
            R"({"ua":59,"uid":1,"time":2,"data":1.5})");

  WSSyncDataList batch;
  // The second element is no record at all: the list carries its texts as they are and only
  // escapes them.
  batch.data = {R"({"ua":11,"uid":1,"time":2,"data":{}})", "x"};
  EXPECT_EQ(RecordJson::ToJson(batch), R"({"data":["{\"ua\":11,\"uid\":1,\"time\":2,\"data\":{}}","x"]})");

  EXPECT_EQ(WSSyncData<TextChatData>::ConvertTo(chatText).name, "Rin");
  EXPECT_THROW(WSSyncData<TextChatData>::ConvertTo(R"({"ua":6,"data":"not an object"})"), std::exception);
}

TEST(RoomRecordsTest, ATextIsABatchOnlyWhenItsDataIsANonEmptyListOfTexts) {
  struct Case {
    std::string text;
    RecordTextKind kind;
    std::vector<std::string> records;
  };
  // Groups the batches first, then objects that count as one record, then broken texts. Several
  // broken ones fail only after "a" has been read, so their empty list shows that collected texts
  // are dropped again. The case with "data" twice shows the later member winning.
  const Case cases[] = {
      {R"({"data":["a","b\"c","\u00e9\ud83d\ude00"]})", RecordTextKind::Batch, {"a", "b\"c", "\xC3\xA9\xF0\x9F\x98\x80"}},
      {R"( {"data" : [ "a" ] , "room":"x"} )", RecordTextKind::Batch, {"a"}},
      {R"({"data":[]})", RecordTextKind::Record, {}},
      {R"({"ua":10,"uid":1,"time":2,"data":"move"})", RecordTextKind::Record, {}},
      {R"({"ua":4,"data":[1,2]})", RecordTextKind::Record, {}},
      {R"({"data":["a",1]})", RecordTextKind::Record, {}},
      {R"({"data":["a"],"data":{}})", RecordTextKind::Record, {}},
      {"", RecordTextKind::Invalid, {}},
      {"garbage", RecordTextKind::Invalid, {}},
      {R"(["a"])", RecordTextKind::Invalid, {}},
      {R"({"data":["a"])", RecordTextKind::Invalid, {}},
      {R"({"data":["a"]} x)", RecordTextKind::Invalid, {}},
      {R"({"data":["a\q"]})", RecordTextKind::Invalid, {}},
      {R"({"data":["\ud800"]})", RecordTextKind::Invalid, {}},
      {"{\"data\":[\"a\x01\"]}", RecordTextKind::Invalid, {}},
      {R"({"a":01})", RecordTextKind::Invalid, {}},
      {R"({"a":1.})", RecordTextKind::Invalid, {}},
      {R"({"a":tru})", RecordTextKind::Invalid, {}},
  };
  // Starts out filled and is shared by all cases, so texts left over from before a call would fail
  // the comparison.
  std::vector<std::string> records{"left over"};
  for (const Case& c : cases) {
    EXPECT_EQ(SplitRecordText(c.text, records), c.kind) << c.text;
    EXPECT_EQ(records, c.records) << c.text;
  }
}

TEST(RoomRecordsTest, DeepNestingIsRefusedWithoutRecursingIntoIt) {
  std::string deep = R"({"ua":2,"data":)";
  // One bracket fewer than the limit, because the outer object already takes the first level: 1 +
  // 31 = 32.
  for (int i = 0; i < kMaxRecordDepth - 1; ++i) deep += '[';
  std::string shallowEnough = deep + std::string(static_cast<std::size_t>(kMaxRecordDepth - 1), ']') + "}";
  EXPECT_TRUE(ReadRecordHeader(shallowEnough));
  // Far more brackets than the limit; the walk must turn back at the 32nd, which would be level
  // 33, instead of recursing through them all.
  std::string tooDeep = R"({"ua":2,"data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(ReadRecordHeader(tooDeep));
  // The vector is only there to be passed by reference; the temporary pointer keeps it alive until
  // the statement ends.
  EXPECT_EQ(SplitRecordText(tooDeep, *std::make_unique<std::vector<std::string>>()), RecordTextKind::Invalid);
}

TEST(RoomRecordsTest, HeaderNumbersOutsideTheirRangeRefuseTheRecord) {
  struct Case {
    std::string text;
    bool reads;
    RecordHeader header;
  };
  // Limits are tried from both sides: uid 4294967295 reads and 4294967296 does not, and a time at
  // INT64_MIN reads while one past the upper end does not. The second case has a "ua" inside
  // "data" that must not be mistaken for the header's 2.
  const Case cases[] = {
      {R"({"ua":6,"uid":4294967295,"time":-9223372036854775808,"data":{}})", true, {6, 4294967295u, INT64_MIN}},
      {R"({"data":{"ua":1},"time":3,"ua":2})", true, {2, 0, 3}},
      {R"({"ua":2,"uid":-0})", true, {2, 0, 0}},
      {R"({"ua":2,"uid":null,"time":null})", true, {2, 0, 0}},
      {R"({"uid":1,"time":2,"data":{}})", false, {}},
      {R"({"ua":null,"uid":1})", false, {}},
      {R"({"ua":2,"uid":4294967296})", false, {}},
      {R"({"ua":2,"uid":-1})", false, {}},
      {R"({"ua":2147483648})", false, {}},
      {R"({"ua":2.0})", false, {}},
      {R"({"ua":2e0})", false, {}},
      {R"({"ua":"2"})", false, {}},
      {R"({"ua":2,"time":9223372036854775808})", false, {}},
      {R"({"ua":2,"uid":1)", false, {}},
  };
  for (const Case& c : cases) {
    auto header = ReadRecordHeader(c.text);
    // ASSERT ends the test on a mismatch. Refused cases leave the loop at the next line, so their
    // empty expected header is not compared.
    ASSERT_EQ(header.has_value(), c.reads) << c.text;
    if (!header) continue;
    EXPECT_EQ(header->ua, c.header.ua) << c.text;
    EXPECT_EQ(header->uid, c.header.uid) << c.text;
    EXPECT_EQ(header->time, c.header.time) << c.text;
  }
}

}  // namespace
