/*
 * Checks the text form of player records in both directions, along with the refusals and limits
 * applied to what peers send. Envelope wraps a payload's JSON in a complete record and Quoted
 * turns a text into a JSON string for it; ExpectWire uses Envelope to compare the written form
 * with a literal and then read that literal back. Movement has two accepted texts and a stricter
 * tree-less reader, so it gets its own tables, where each row is one input and its expected
 * outcome. The tests on refused or trimmed input also listen to the log, because a refusal is
 * expected to leave one warning. The last tests cover record defaults and the arithmetic on
 * stamps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "engine/Core/Debug.h"

namespace {

using namespace hv;
using engine::Quaternion;
using engine::RecordJson;
using engine::Vector3;
using Ints = std::vector<int32_t>;

// The whole record text a peer sends, around a payload's JSON.
std::string Envelope(WSDataType kind, std::string_view payload) {
  // The payload is pasted in as it stands, so it must already be valid JSON: an object, a number,
  // or a text that has been through Quoted. The sender is uid 7 in each record made here, which
  // matters to the cube text test, where a repeat from the same sender is not logged again.
  return "{\"ua\":" + std::to_string(static_cast<int32_t>(kind)) +
         ",\"uid\":7,\"time\":1700000000000,\"data\":" + std::string(payload) + "}";
}

std::string Quoted(std::string_view text) {
  // The mapper's own quoting is used, so the escapes in a nested text match those the client
  // writes; a movement's JSON inside a record needs each of its quotes escaped.
  std::string out;
  RecordJson::AppendQuoted(out, text);
  return out;
}

// Written as `json`, and `json` from a peer reads back to the same record.
template <class T>
void ExpectWire(WSDataType kind, const T& record, std::string_view json) {
  SCOPED_TRACE(std::string(json));
  // Texts are compared, not fields, so key order and number format are part of the check. A field
  // the mapper leaves out, such as phonemeRatios, can't make this fail.
  EXPECT_EQ(RecordJson::ToJson(record), json);
  // The way back goes through the reader used for peers, so a sample record has to lie within the
  // accepted ranges as well as have the right text; a size of 0 would be written but not read.
  const std::optional<T> read = ReadPlayerRecord<T>(Envelope(kind, json));
  // A fatal failure here leaves only this helper. The calling test goes on to its next record, and
  // the trace names the JSON that failed.
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(RecordJson::ToJson(*read), json);
}

TEST(PlayerRecordsTest, MoveEncodesTenthsRoundingPositionsHalfToEvenAndCuttingRotations) {
  // Traced for the position: 0.25 gives 2.5 tenths and goes to 2, 1.75 gives 17.5 and goes to 18,
  // -0.25 gives -2.5 and goes to -2. The rotation's 0.7071 gives 7.071 and is cut to 7.
  const auto move = SyncPlayerMoveDataExtension::ConvertTo(Vector3(0.25f, 1.75f, -0.25f), Vector3(0, 0, 0),
                                                           Quaternion(0, 0.7071f, 0, 0.7071f), 3, 1700000000123);
  ASSERT_TRUE(move.has_value());
  EXPECT_EQ(move->ToString(), R"({"pos":[2,18,-2],"vel":[0,0,0],"rot":[0,7,0,7],"wc":3,"tms":1700000000123})");
  // The Move record carries that text as a JSON string.
  EXPECT_EQ(RecordJson::ToJson(WSSyncData<std::string>{WSDataType::Move, 7, 1700000000124, move->ToString()}),
            R"({"ua":10,"uid":7,"time":1700000000124,)"
            R"("data":"{\"pos\":[2,18,-2],\"vel\":[0,0,0],\"rot\":[0,7,0,7],\"wc\":3,\"tms\":1700000000123}"})");

  // Halves go to the even neighbour; rotations are cut toward zero.
  const auto halves = SyncPlayerMoveDataExtension::ConvertTo(Vector3(0.75f, -0.75f, 1.25f), Vector3(-1.25f, 2.25f, 0),
                                                             Quaternion(0.99f, -0.99f, 1, -1), 0, 0);
  ASSERT_TRUE(halves.has_value());
  // The tenths are 7.5, -7.5 and 12.5. Rounding halves away from zero would also give 8 and -8,
  // but it would turn 12.5 into 13, so the third value is the one that tells the two rules apart.
  EXPECT_EQ(halves->Position(), (Ints{8, -8, 12}));
  EXPECT_EQ(halves->Velocity(), (Ints{-12, 22, 0}));
  // 0.99 gives 9.9 tenths and becomes 9, where rounding would make it 10. A component of exactly 1
  // or -1 reaches 10 or -10, the limit the decoder accepts for rotations.
  EXPECT_EQ(halves->Rotation(), (Ints{9, -9, 10, -10}));

  // This overload takes no velocity. The result says so with an empty list, which differs from a
  // velocity of zero: the first move above writes [0,0,0], this one writes [].
  const auto still = SyncPlayerMoveDataExtension::ConvertTo(Vector3(1, 2, 3), Quaternion::Identity(), 1, 5);
  ASSERT_TRUE(still.has_value());
  EXPECT_FALSE(still->HasVelocity());
  EXPECT_EQ(still->ToString(), R"({"pos":[10,20,30],"vel":[],"rot":[0,0,0,10],"wc":1,"tms":5})");
}

TEST(PlayerRecordsTest, MoveOfValuesWithoutTenthsIn32BitsIsNotMade) {
  // Neither NaN nor infinity has a value in tenths, so the conversion has to give no move at all.
  // Position, velocity and rotation each get a bad component, since one unchecked part would be
  // enough to let a meaningless number out.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Quaternion q = Quaternion::Identity();
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(Vector3(nan, 0, 0), q, 0, 0));
  // 3e8 itself fits a 32-bit integer, but its tenths, 3000000000, exceed 2147483647. The range
  // therefore has to be judged after scaling by ten.
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(Vector3(0, 0, 3e8f), q, 0, 0));
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(Vector3(0, 0, 0), Vector3(0, inf, 0), q, 0, 0));
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(Vector3(0, 0, 0), Quaternion(0, 0, 0, nan), 0, 0));
  // Just inside the range still encodes.
  const auto edge = SyncPlayerMoveDataExtension::ConvertTo(Vector3(-214748364.8f, 0, 0), q, 0, 0);
  ASSERT_TRUE(edge.has_value());
  // Float spacing decides this edge. The float nearest -214748364.8 is -214748368, and ten times
  // that, rounded to float, is exactly -2147483648, the smallest 32-bit integer. The same product
  // kept in double would be -2147483680 and fall outside the range.
  EXPECT_EQ(edge->Position()[0], std::numeric_limits<int32_t>::min());
}

TEST(PlayerRecordsTest, MovementTextsDecodeFromBothForms) {
  // For a refused text only `ok` is compared; the lists and numbers after it are placeholders.
  struct Case {
    std::string text;
    bool ok;
    Ints pos, vel, rot;
    int32_t wc;
    int64_t tms;
  };
  // The colon form has exactly thirteen fields: a label, three position tenths, a label, four
  // rotation tenths, a label, the warp count, a label and the stamp. The labels may be any text,
  // as the rows with "a" and "x" show, but their places count. Numbers are strict decimals in
  // range: a plus sign, a blank, a fraction or an empty field refuses the whole text. This form
  // has no velocity, so `vel` stays empty.
  const Case cases[] = {
      {"a:1:2:3:b:0:7:0:7:c:4:d:900", true, {1, 2, 3}, {}, {0, 7, 0, 7}, 4, 900},
      {"x:-1:-2:-3:x:0:-7:0:7:x:-4:x:9223372036854775807",
       true,
       {-1, -2, -3},
       {},
       {0, -7, 0, 7},
       -4,
       std::numeric_limits<int64_t>::max()},
      {"::1:2:3::0:7:0:7::4::900", false, {}, {}, {}, 0, 0},   // fourteen fields
      {"1:2:3:b:0:7:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},  // twelve
      {"a:1:2:3:b:0:7:0:7:c:4:d:900:e", false, {}, {}, {}, 0, 0},
      {"a:1.5:2:3:b:0:7:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},
      {"a:+1:2:3:b:0:7:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},
      {"a::2:3:b:0:7:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},
      {"a:1:2:3:b:0:7:0:7:c:4:d: 900", false, {}, {}, {}, 0, 0},
      {"a:2147483648:2:3:b:0:7:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},
      {"a:1:2:3:b:0:7:0:7:c:4:d:9223372036854775808", false, {}, {}, {}, 0, 0},
      {"a:1:2:3:b:0:70:0:7:c:4:d:900", false, {}, {}, {}, 0, 0},  // rotation beyond ±10
      {"", false, {}, {}, {}, 0, 0},
      // JSON whenever it begins with "{", whatever colons it holds.
      {R"({"pos":[2,18,-2],"vel":[0,0,0],"rot":[0,7,0,7],"wc":3,"tms":12,"note":"1:2:3:4:5:6:7:8:9:10:11:12"})",
       true,
       {2, 18, -2},
       {0, 0, 0},
       {0, 7, 0, 7},
       3,
       12},
      {R"({"pos":[2,18,-2],"vel":[],"rot":[0,7,0,7]})", true, {2, 18, -2}, {}, {0, 7, 0, 7}, 0, 0},
      {R"({"pos":[2,18],"vel":[],"rot":[0,7,0,7]})", false, {}, {}, {}, 0, 0},
      {R"({"rot":[0,7,0,7],"wc":1})", false, {}, {}, {}, 0, 0},  // no position
      {R"({"pos":[2,18,-2],"vel":[1],"rot":[0,7,0,7]})", false, {}, {}, {}, 0, 0},
      {R"({"pos":[2,18,-2],"rot":[0,7,0,-11]})", false, {}, {}, {}, 0, 0},
      {R"({"pos":[2,18,2147483648],"rot":[0,7,0,7]})", false, {}, {}, {}, 0, 0},
      {R"({"pos":[2,18,0.5],"rot":[0,7,0,7]})", false, {}, {}, {}, 0, 0},
      {R"({"pos":[2,18,-2],"rot":[0,7,0,7])", false, {}, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One call serves both forms, and the leading brace picks JSON. There a missing `wc` or `tms`
    // reads as 0, while a missing position, a list of the wrong length or a rotation beyond ten
    // tenths gives no move.
    const auto move = SyncPlayerMoveDataExtension::ConvertTo(c.text);
    ASSERT_EQ(move.has_value(), c.ok);
    // Past this point the move exists; a refused text has nothing more to compare.
    if (!move) continue;
    EXPECT_EQ(move->Position(), c.pos);
    EXPECT_EQ(move->Velocity(), c.vel);
    EXPECT_EQ(move->Rotation(), c.rot);
    EXPECT_EQ(move->WarpCount(), c.wc);
    EXPECT_EQ(move->Tms(), c.tms);
    // What this client would send of it reads back the same.
    EXPECT_EQ(SyncPlayerMoveDataExtension::ConvertTo(move->ToString())->ToString(), move->ToString());
  }

  // In a Move record the text is the envelope's string payload.
  const auto fromRecord = ReadMoveRecord(Envelope(WSDataType::Move, Quoted("a:1:2:3:b:0:7:0:7:c:4:d:900")));
  ASSERT_TRUE(fromRecord.has_value());
  EXPECT_EQ(fromRecord->Tms(), 900);
  EXPECT_FALSE(ReadMoveRecord(Envelope(WSDataType::Move, R"({"pos":[1,2,3]})")));  // an object, not a text
}

// The tree-less readers take the texts this client writes and nothing the full readers
// would read otherwise: whatever they take reads alike in full.
TEST(PlayerRecordsTest, PlainReadersTakeOnlyWhatTheFullReadersReadAlike) {
  // The two samples cover both shapes this client writes, one with three velocity components and
  // one with an empty list. The half unit of velocity becomes 5 tenths.
  const std::string moving =
      SyncPlayerMoveDataExtension::ConvertTo(Vector3(1, 2, -3), Vector3(0.5f, 0, 0), Quaternion::Identity(), 2,
                                             1700000000000)
          ->ToString();
  const std::string still = SyncPlayerMoveDataExtension::ConvertTo(Vector3(1, 2, 3), Quaternion::Identity(), 1, 5)->ToString();
  struct Case {
    std::string text;
    bool taken;
  };
  // The plain reader accepts one exact layout: these five keys in this order, no blanks, and
  // integers in their shortest form. So `-0`, `01`, `1.0` and `1e1` are left to the full reader
  // although their values are whole. It checks 32-bit and 64-bit limits but not the bound on
  // rotations, which is why a component of 70 is taken here.
  const Case moves[] = {
      {moving, true},
      {still, true},
      {R"({"pos":[0,-1,2147483647],"vel":[],"rot":[0,0,0,10],"wc":-2147483648,"tms":9223372036854775807})", true},
      {R"({"pos":[0,-1,2],"vel":[],"rot":[0,0,0,70],"wc":0,"tms":1})", true},  // taken; refused after
      {R"({"pos": [1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"vel":[],"pos":[1,2,3],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[1,2,3],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[1,2,3],"vel":[1,2],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[-0,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[01,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[1.0,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[1e1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[2147483648,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1})", false},
      {R"({"pos":[1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":9223372036854775808})", false},
      {R"({"pos":[1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1,"note":1})", false},
      {R"({"pos":[1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1} )", false},
      {R"({"pos":[1,2,3],"vel":[],"rot":[0,0,0,10],"wc":0,"tms":1)", false},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(c.text);
    const auto plain = SyncPlayerMoveDataExtension::FromPlainJson(c.text);
    ASSERT_EQ(plain.has_value(), c.taken);
    // A refusal does not mean that the text is bad, only that the full reader must decide. The row
    // with a blank after the first colon is valid JSON and still not taken.
    if (!plain) continue;
    // This is the property that makes the short path usable: for a text it takes, both readers
    // must yield the same record. If the plain reader is ever widened, add the newly taken texts
    // to the table so this comparison covers them.
    EXPECT_EQ(RecordJson::ToJson(*plain), RecordJson::ToJson(RecordJson::FromJson<SyncPlayerMoveData>(c.text)));
  }

  const std::string record = RecordJson::ToJson(WSSyncData<std::string>{WSDataType::Move, 7, 1700000000124, moving});
  const Case records[] = {
      {record, true},
      {Envelope(WSDataType::Move, R"("a\"b\\c\/d\ne\tf")"), true},
      {Envelope(WSDataType::Move, R"("")"), true},
      {"{\"ua\":-3,\"uid\":4294967295,\"time\":-9223372036854775808,\"data\":\"x\"}", true},
      {Envelope(WSDataType::Move, R"("\u0041")"), false},
      {Envelope(WSDataType::Move, "\"caf\xc3\xa9\""), false},
      {Envelope(WSDataType::Move, "\"bad\xff\""), false},
      {Envelope(WSDataType::Move, R"({"pos":[1,2,3]})"), false},
      {Envelope(WSDataType::Move, R"(7)"), false},
      {"{\"ua\":2,\"uid\":-7,\"time\":1,\"data\":\"x\"}", false},
      {"{\"ua\":2,\"uid\":4294967296,\"time\":1,\"data\":\"x\"}", false},
      {"{\"ua\":2,\"uid\":7,\"time\":1,\"data\":\"x\",\"more\":1}", false},
      {"{\"ua\":2, \"uid\":7,\"time\":1,\"data\":\"x\"}", false},
      {"{\"ua\":2,\"uid\":7,\"time\":1,\"data\":\"x}", false},
  };
  for (const Case& c : records) {
    SCOPED_TRACE(c.text);
    const auto plain = PlainStringPayload(c.text);
    ASSERT_EQ(plain.has_value(), c.taken);
    if (!plain) continue;
    // Compares the decoded payloads, so a short escape that the plain reader turned into the wrong
    // character would show up here.
    EXPECT_EQ(*plain, WSSyncData<std::string>::ConvertTo(c.text));
  }
  // The Move record of this client reads through both to the same movement.
  ASSERT_TRUE(ReadMoveRecord(record).has_value());
  // Decoding and writing again must restore the exact text, which also proves that nothing was
  // rounded a second time on the way.
  EXPECT_EQ(ReadMoveRecord(record)->ToString(), moving);
}

TEST(PlayerRecordsTest, InfoWritesItsKeysInOrderAndReadsWhatPeersLeaveOut) {
  // A record made without values: size 1, no move yet, plain movement.
  EXPECT_EQ(RecordJson::ToJson(SyncPlayerInfoData()),
            R"({"uid":0,"authId":"","userID":0,"deviceUID":"","username":"","tid":"","tiu":"","pf":0,"vs":0,)"
            R"("mm":0,"mv":0,"vr":0,"isPerformer":false,"audio":0,"audibleDistance":0,"hp":0,"maxHP":0,)"
            R"("teamId":"","isBoss":false,"weakPointDamageMultiplier":0.0,"avatarSize":1.0,"characterCubeInfo":"",)"
            R"("isAI":false,"move":"","items":[],"animation":{"type":0,"tms":0,"data":""}})");

  // Only the address is set; the expected JSON shows that the other parts of an item are still
  // written, with empty or zero values, rather than left out.
  SyncPlayerCustomizeData skin;
  skin.address = "common::skin::Skin::avatar-novim_base";
  // The constructor takes a long run of positional values, many of the same type, so two swapped
  // arguments can still compile. The samples differ where it matters, such as 30, 90 and 100 for
  // audible distance, hp and maxHP, so that a swap changes the JSON.
  const SyncPlayerInfoData info(42, "auth-1", 7, "device-1", "Rin", "tw1", "https://icon", engine::RuntimePlatform{}, 1,
                                2, 80, VoiceRoleType::None, true, AgoraAudioType::Music, 30, 90, 100, "red", true, 1.5f,
                                0.5f, "", R"({"pos":[2,18,-2],"vel":[0,0,0],"rot":[0,7,0,7],"wc":3,"tms":12})", {skin},
                                SyncPlayerAnimationData(PlayerAnimationType::NormalMovement, 1700000000000, ""));
  ExpectWire(WSDataType::Info, info,
             R"({"uid":42,"authId":"auth-1","userID":7,"deviceUID":"device-1","username":"Rin","tid":"tw1",)"
             R"("tiu":"https://icon","pf":0,"vs":1,"mm":2,"mv":80,"vr":2147483647,"isPerformer":true,"audio":1,)"
             R"("audibleDistance":30,"hp":90,"maxHP":100,"teamId":"red","isBoss":true,)"
             R"("weakPointDamageMultiplier":1.5,"avatarSize":0.5,"characterCubeInfo":"","isAI":false,)"
             R"("move":"{\"pos\":[2,18,-2],\"vel\":[0,0,0],\"rot\":[0,7,0,7],\"wc\":3,\"tms\":12}",)"
             R"("items":[{"address":"common::skin::Skin::avatar-novim_base",)"
             R"("avatarInfo":{"id":"","type":"","policy":"","is_available":false,"group":"","quality":""},)"
             R"("itemData":{"address":"","equipSettings":[]},"itemDataChangeInfoType":0}],)"
             R"("animation":{"type":0,"tms":1700000000000,"data":""}})");

  // A key the record does not know is skipped, and a key the peer left out keeps the field's
  // default. That is why a missing avatar size reads as 1, while one sent as 0 is refused.
  const auto sparse = ReadPlayerRecord<SyncPlayerInfoData>(
      Envelope(WSDataType::Info, R"({"uid":9,"username":"Kai","later":{"x":1},"isAI":true})"));
  ASSERT_TRUE(sparse.has_value());
  EXPECT_EQ(sparse->uid, 9u);
  EXPECT_EQ(sparse->username, "Kai");
  EXPECT_TRUE(sparse->isAI);
  EXPECT_EQ(sparse->avatarSize, 1.0f);
  EXPECT_TRUE(sparse->move.empty());
  // An empty move text converts to no movement, so whoever reads an info record must expect that
  // no position is there.
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(sparse->move));
}

TEST(PlayerRecordsTest, EveryOtherRecordHasItsTextForm) {
  // Field types show in the text: integers and stamps are written bare, while floats keep a
  // decimal even when whole, so the z of -2 in the next record is written as -2.0.
  ExpectWire(WSDataType::Jump, SyncPlayerJumpData{true, 1700000000001}, R"({"jump":true,"tms":1700000000001})");
  ExpectWire(WSDataType::Gacha_Execute, SyncGachaExecutetData{Vector3(1.5f, 0, -2)},
             R"({"gachaBoxPosition":{"x":1.5,"y":0.0,"z":-2.0}})");
  // The attacker's uid, 4000000000, is above the signed 32-bit limit of 2147483647, so this fails
  // if the field is ever made signed. The x of 0.1 checks that a float is written in its short
  // form and not with the digits of its nearest double.
  ExpectWire(WSDataType::Change_HP, SyncChangeHPData{40, 100, 4000000000u, 60, true, Vector3(0.1f, 2, 3)},
             R"({"hp":40,"maxHP":100,"attackerUid":4000000000,"damageAmount":60,"isCritical":true,)"
             R"("position":{"x":0.1,"y":2.0,"z":3.0}})");
  ExpectWire(WSDataType::Change_Score, SyncChangeScoreData{-5}, R"({"score":-5})");
  ExpectWire(WSDataType::Change_TeamId, SyncChangeTeamIdData{"blue"}, R"({"teamId":"blue"})");
  ExpectWire(WSDataType::Change_IsBoss, SyncChangeIsBossData{true}, R"({"isBoss":true})");
  ExpectWire(WSDataType::Change_WeakPointDamageMultiplier, SyncChangeWeakPointDamageMultiplierData{2.25f},
             R"({"weakPointDamageMultiplier":2.25})");
  // The cube info is JSON carried as a text, so its quotes arrive escaped and the mapper does not
  // look inside it.
  ExpectWire(WSDataType::Change_CharacterCubeInfo, SyncChangeCharacterCubeInfoData{R"({"data":[]})"},
             R"({"characterCubeInfo":"{\"data\":[]}"})");
  ExpectWire(WSDataType::Twitter_Follow_Request, SyncTwitterFollowRequestData{"halvern"}, R"({"twitterId":"halvern"})");
  ExpectWire(WSDataType::Change_Avatar, SyncChangeAvatarCommand{"avatar-novim_base"},
             R"({"avatarId":"avatar-novim_base"})");
  ExpectWire(WSDataType::Profile, SyncPlayerProfileData{"Rin", "Rina"}, R"({"beforeName":"Rin","afterName":"Rina"})");
  ExpectWire(WSDataType::TwitterProfile, SyncTwitterProfileData{"tw1", "https://i/1.png", "Rin"},
             R"({"twitterId":"tw1","profileImageURL":"https://i/1.png","profileName":"Rin"})");
  ExpectWire(WSDataType::Change_Status, SyncPlayerStatusData(PlayerStatusType::Poison, true),
             R"({"playerStatusType":0,"isActive":true})");
  // The command has one shape for several kinds, so the fields a kind does not use are written
  // too, with their defaults.
  ExpectWire(WSDataType::ForceReSize, ForceCommand{2.5f, "", false},
             R"({"scale":2.5,"emoteId":"","isPerformer":false})");
  ExpectWire(WSDataType::Expression, SyncExpressionData("Joy", 1.5f), R"({"expressionKey":"Joy","durationSec":1.5})");
  // The ratio map is filled on purpose: it must not appear in the expected text, even though the
  // record holds an entry.
  SyncLipsyncData lips{"aa", 0.5f, 0.25f, {{"aa", 0.75f}}, 1700000000002};
  ExpectWire(WSDataType::Lipsync, lips, R"({"phoneme":"aa","volume":0.5,"rawVolume":0.25,"timestamp":1700000000002})");

  SyncPlayerCustomizeData hat;
  hat.address = "common::item::Item::hat";
  // The item data is held through a shared pointer, so it is created before its address and
  // settings are filled in.
  hat.itemData = std::make_shared<ItemEquipData>();
  hat.itemData->address = hat.address;
  hat.itemData->equipSettings.push_back({engine::HumanoidBone::Head, Vector3(0, 0.5f, 0), Vector3(0, 90, 0), 1.0f,
                                         Vector3(0, 0, 0), Quaternion(0, 0, 0, 1), Vector3(1, 1, 1)});
  hat.itemDataChangeInfoType = ItemDataChangeInfoType::ChangeBone;
  ExpectWire(WSDataType::Customize, hat,
             R"({"address":"common::item::Item::hat",)"
             R"("avatarInfo":{"id":"","type":"","policy":"","is_available":false,"group":"","quality":""},)"
             R"("itemData":{"address":"common::item::Item::hat","equipSettings":[{"bone":10,)"
             R"("position":{"x":0.0,"y":0.5,"z":0.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"scale":1.0,)"
             R"("defaultPosition":{"x":0.0,"y":0.0,"z":0.0},"defaultRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
             R"("defaultScale":{"x":1.0,"y":1.0,"z":1.0}}]},"itemDataChangeInfoType":2})");

  // The payload shapes that are not records: a text and a number.
  EXPECT_EQ(RecordJson::ToJson(WSSyncData<std::string>{WSDataType::VoiceState, 7, 1, VoiceStateText(0)}),
            R"({"ua":3,"uid":7,"time":1,"data":"0"})");
  // A size is a bare JSON number, whereas the voice state is a number inside a string. The readers
  // keep the two apart and refuse one form where the other is due.
  EXPECT_EQ(RecordJson::ToJson(WSSyncData<float>{WSDataType::Change_PlayerSize, 7, 1, 1.5f}),
            R"({"ua":59,"uid":7,"time":1,"data":1.5})");
}

TEST(PlayerRecordsTest, AnimationCarriesItsActionAsTextOfItsType) {
  struct Case {
    PlayerAnimationType type;
    std::string data;  // the action's JSON
    // Left null for an action that carries no data, such as sitting in a chair.
    std::function<bool(const std::string&)> reads;
  };
  const Case cases[] = {
      {PlayerAnimationType::Emote, R"({"id":"wave","name":"","counter":4})",
       [](const std::string& t) { return ReadPlayerPayload<EmoteData>(t)->counter == 4; }},
      {PlayerAnimationType::Attack,
       R"({"characterRotation":{"x":0.0,"y":0.5,"z":0.0,"w":1.0},"attackType":101,"weaponAttribute":1,)"
       R"("continuousAttackPhase":2,"power":30,"randomSeed":77,"dataId":5})",
       [](const std::string& t) { return ReadPlayerPayload<AttackData>(t)->randomSeed == 77; }},
      {PlayerAnimationType::Dead, R"({"dataId":-2147483648,"deathType":3,"isFront":true,"isBlowAway":false})",
       [](const std::string& t) { return ReadPlayerPayload<DeadData>(t)->deathType == DeathType::QKPlayer; }},
      {PlayerAnimationType::ThrowKunai, R"({"id":"0f8fad5bd9cb469fa16570867728950e","isPowerUp":true})",
       [](const std::string& t) { return ReadPlayerPayload<ThrowKunaiData>(t)->isPowerUp; }},
      {PlayerAnimationType::KnockBack, R"({"dataId":2147483646,"isBlowAway":true,"isFront":false})",
       [](const std::string& t) { return ReadPlayerPayload<KnockBackData>(t)->dataId == 2147483646; }},
      {PlayerAnimationType::SitInChair, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // The stamp written is ten seconds before the server time passed in: 1700000010000 becomes
    // 1700000000000, the value expected in the JSON below.
    const SyncPlayerAnimationData record(c.type, AnimationRecordTms(1700000010000), c.data);
    // The action is JSON inside a JSON string, so it is decoded in two steps: first the record,
    // then its `data` by the type beside it.
    const std::string json = "{\"type\":" + std::to_string(static_cast<int32_t>(c.type)) +
                             ",\"tms\":1700000000000,\"data\":" + Quoted(c.data) + "}";
    ExpectWire(WSDataType::Animation, record, json);
    const auto read = ReadPlayerRecord<SyncPlayerAnimationData>(Envelope(WSDataType::Animation, json));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->data, c.data);
    // A null function must not be called: std::function throws when it is empty. An action without
    // data is therefore checked only for coming back as an empty text.
    if (c.reads) {
      EXPECT_TRUE(c.reads(read->data));
    }
  }
}

TEST(PlayerRecordsTest, PeersRecordsOutOfRangeReadAsAbsentWithALogLine) {
  std::vector<std::string> warnings;
  // Only warnings are collected, so messages of other levels don't disturb the counts below.
  const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Warning) warnings.push_back(message);
  });
  struct Case {
    const char* what;
    // The word tells which stage refused. "parse" means the mapper could not fit the JSON into the
    // record; "positive", "humanoid bone" and "decimal" come from checks on a value that did
    // parse. A record refused for the wrong reason fails the test.
    const char* because;  // in the log line
    std::function<bool()> refused;
  };
  // Gives true when the record is refused, the sense that `refused` has in the table.
  auto info = [](std::string_view json) {
    return !ReadPlayerRecord<SyncPlayerInfoData>(Envelope(WSDataType::Info, json));
  };
  // The numbers sit just past a limit or far beyond it: 1e39 exceeds the largest float, about
  // 3.4e38; 4294967296 is one more than 32 unsigned bits hold; 9223372036854775808 is one more
  // than a signed 64-bit stamp holds. None of them may be cut or wrapped into a value that looks
  // valid.
  const Case cases[] = {
      // Beyond a float's range: the mapper refuses the record.
      {"avatar size beyond float", "parse", [&] { return info(R"({"avatarSize":1e39})"); }},
      {"avatar size 0", "positive", [&] { return info(R"({"avatarSize":0})"); }},
      {"weak point beyond float", "parse", [&] { return info(R"({"weakPointDamageMultiplier":-1e300})"); }},
      {"item bone of an item record", "humanoid bone",
       [] {
         // In a Customize record the item is the whole payload, so a bad bone refuses the record.
         // Inside an info record the same bone costs only that item.
         return !ReadPlayerRecord<SyncPlayerCustomizeData>(
             Envelope(WSDataType::Customize, R"({"itemData":{"equipSettings":[{"bone":55}]}})"));
       }},
      {"uid beyond 32 bits", "parse", [&] { return info(R"({"uid":4294967296})"); }},
      {"hp not an integer", "parse", [&] { return info(R"({"hp":1.5})"); }},
      {"hp position", "parse",
       [] {
         return !ReadPlayerRecord<SyncChangeHPData>(Envelope(WSDataType::Change_HP, R"({"position":{"x":1e39}})"));
       }},
      {"negative attacker", "parse",
       [] { return !ReadPlayerRecord<SyncChangeHPData>(Envelope(WSDataType::Change_HP, R"({"attackerUid":-1})")); }},
      {"gacha position", "parse",
       [] {
         return !ReadPlayerRecord<SyncGachaExecutetData>(
             Envelope(WSDataType::Gacha_Execute, R"({"gachaBoxPosition":{"x":0,"y":1e39,"z":0}})"));
       }},
      {"force scale 0", "positive",
       [] { return !ReadPlayerRecord<ForceCommand>(Envelope(WSDataType::ForceReSize, R"({"scale":0})")); }},
      {"force scale negative", "positive",
       [] { return !ReadPlayerRecord<ForceCommand>(Envelope(WSDataType::ForceReSize, R"({"scale":-2})")); }},
      {"expression duration", "parse",
       [] {
         return !ReadPlayerRecord<SyncExpressionData>(Envelope(WSDataType::Expression, R"({"durationSec":1e39})"));
       }},
      {"weak point record", "parse",
       [] {
         // 1e400 is beyond even a double, whereas the -1e300 above fits a double but not a float;
         // both have to end in the same refusal.
         return !ReadPlayerRecord<SyncChangeWeakPointDamageMultiplierData>(
             Envelope(WSDataType::Change_WeakPointDamageMultiplier, R"({"weakPointDamageMultiplier":1e400})"));
       }},
      {"jump tms beyond 64 bits", "parse",
       [] {
         return !ReadPlayerRecord<SyncPlayerJumpData>(Envelope(WSDataType::Jump, R"({"tms":9223372036854775808})"));
       }},
      {"jump not a bool", "parse",
       [] { return !ReadPlayerRecord<SyncPlayerJumpData>(Envelope(WSDataType::Jump, R"({"jump":"yes"})")); }},
      {"score beyond 32 bits", "parse",
       [] {
         return !ReadPlayerRecord<SyncChangeScoreData>(Envelope(WSDataType::Change_Score, R"({"score":2147483648})"));
       }},
      {"attack rotation", "parse",
       [] { return !ReadPlayerPayload<AttackData>(R"({"characterRotation":{"x":0,"y":0,"z":0,"w":1e39}})"); }},
      {"emote text", "parse", [] { return !ReadPlayerPayload<EmoteData>("wave"); }},
      {"not a record", "parse", [] { return !ReadPlayerRecord<SyncPlayerJumpData>("[1,2]"); }},
      {"voice state fraction", "decimal",
       [] { return !ReadVoiceStateRecord(Envelope(WSDataType::VoiceState, R"("1.5")")); }},
      {"voice state empty", "decimal", [] { return !ReadVoiceStateRecord(Envelope(WSDataType::VoiceState, R"("")")); }},
      {"voice state beyond 32 bits", "decimal",
       [] { return !ReadVoiceStateRecord(Envelope(WSDataType::VoiceState, R"("2147483648")")); }},
      {"voice state number", "parse", [] { return !ReadVoiceStateRecord(Envelope(WSDataType::VoiceState, "1")); }},
      {"size 0", "positive", [] { return !ReadPlayerSizeRecord(Envelope(WSDataType::Change_PlayerSize, "0")); }},
      {"size negative", "positive",
       [] { return !ReadPlayerSizeRecord(Envelope(WSDataType::Change_PlayerSize, "-1.5")); }},
      {"size beyond float", "parse",
       [] { return !ReadPlayerSizeRecord(Envelope(WSDataType::Change_PlayerSize, "1e39")); }},
      {"size missing", "positive", [] { return !ReadPlayerSizeRecord(R"({"ua":59,"uid":7,"time":1})"); }},
      {"size text", "parse", [] { return !ReadPlayerSizeRecord(Envelope(WSDataType::Change_PlayerSize, R"("2")")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = warnings.size();
    EXPECT_TRUE(c.refused());
    // Exactly one more line: a refusal must be logged, and must not be logged twice on its way
    // through the layers.
    ASSERT_EQ(warnings.size(), before + 1);
    EXPECT_NE(warnings.back().find(c.because), std::string::npos) << warnings.back();
  }
  engine::Debug::RemoveSink(sink);

  // The same kinds within range read.
  EXPECT_EQ(ReadVoiceStateRecord(Envelope(WSDataType::VoiceState, R"("-3")")), -3);
  // An optional compared with a plain value is unequal when empty, so this checks both that the
  // size was read and what it is.
  EXPECT_EQ(ReadPlayerSizeRecord(Envelope(WSDataType::Change_PlayerSize, "0.5")), 0.5f);
  EXPECT_TRUE(ReadPlayerRecord<SyncPlayerInfoData>(
      Envelope(WSDataType::Info, R"({"items":[{"itemData":{"equipSettings":[{"bone":54}]}}]})")));
}

TEST(PlayerRecordsTest, AnInfoRecordsOverlongCubeTextIsCutUnreadAndTheRestKept) {
  std::vector<std::string> warnings;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Warning) warnings.push_back(message);
  });
  // The bound is 393216 bytes, as the log line for one byte more shows.
  const std::size_t max = kMaxWornCubeTextBytes;
  // Escaped quotes make the text longer than what it decodes to: the bound is on the latter.
  std::string escaped;
  while (escaped.size() <= max) escaped += R"([1,2,\"x\"],)";  // twelve bytes, ten decoded
  const std::string plain(max + 1, 'a');
  struct Case {
    const char* what;
    std::string data;
    std::size_t cubeText;  // what the read record keeps
    bool logs;
  };
  // The order of the rows matters, since the second expects silence only because the first has
  // already logged the same sender and length. In the escaped row the loop stops at 32769 pieces:
  // 393228 bytes as sent, over the bound, but 327690 once decoded, so the text is kept. The last
  // row shows that the bound belongs to the cube text alone and not to any long string.
  const Case cases[] = {
      {"past the bound", R"({"username":"Ann","characterCubeInfo":")" + plain + R"("})", 0, true},
      // The same sender and length again: logged once.
      {"past it, with blanks", R"({"username":"Ann" , "characterCubeInfo" :  ")" + plain + R"(" })", 0, false},
      {"escaped, within it decoded", R"({"username":"Ann","characterCubeInfo":")" + escaped + R"("})",
       escaped.size() / 12 * 10, false},
      {"a long text elsewhere", R"({"username":"Ann","items":[],"other":")" + plain + R"("})", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = warnings.size();
    const auto read = ReadPlayerRecord<SyncPlayerInfoData>(Envelope(WSDataType::Info, c.data));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->username, "Ann");
    // The cube text is reached through a pointer that may be null; no text and a refused text both
    // count as 0 bytes.
    EXPECT_EQ(read->characterCubeInfo ? read->characterCubeInfo->size() : 0u, c.cubeText);
    ASSERT_EQ(warnings.size(), before + (c.logs ? 1 : 0));
    if (c.logs) {
      EXPECT_NE(warnings.back().find("a cube text of 393217 bytes refused"), std::string::npos) << warnings.back();
    }
  }
  engine::Debug::RemoveSink(sink);
}

TEST(PlayerRecordsTest, AnInfoRecordDropsItsBadItemsOneByOneAndBoundsTheAvatarSize) {
  std::vector<std::string> warnings;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Warning) warnings.push_back(message);
  });
  // This item follows the bad one in each record, so finding it proves that reading goes on after
  // a dropped item instead of ending there.
  const std::string good = R"({"itemData":{"address":"common::item::Item::hat","equipSettings":[{"bone":10}]}})";
  struct Case {
    const char* what;
    std::string bad;
    const char* because;
  };
  // Both kinds of failure are covered: a value that parses but names no humanoid bone, and an item
  // that does not parse at all. Neither may take the sender's name or the other items with it.
  const Case cases[] = {
      {"bone end marker", R"({"itemData":{"equipSettings":[{"bone":55}]}})", "humanoid bone"},
      {"bone negative", R"({"itemData":{"equipSettings":[{"bone":-1}]}})", "humanoid bone"},
      {"position beyond float", R"({"itemData":{"equipSettings":[{"position":{"x":1e39,"y":0,"z":0}}]}})", "parse"},
      {"default rotation beyond float",
       R"({"itemData":{"equipSettings":[{"defaultRotation":{"x":0,"y":0,"z":0,"w":-1e39}}]}})", "parse"},
      {"not an item", R"("hat")", "parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = warnings.size();
    const auto read = ReadPlayerRecord<SyncPlayerInfoData>(
        Envelope(WSDataType::Info, R"({"username":"Ann","items":[)" + c.bad + "," + good + "]}"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->username, "Ann");
    // One item left of two: the bad one is removed, not kept as an empty entry, so an item's index
    // here can differ from its index in the peer's list.
    ASSERT_EQ(read->items.size(), 1u);
    ASSERT_NE(read->items[0].itemData, nullptr);
    EXPECT_EQ(read->items[0].itemData->address, "common::item::Item::hat");
    ASSERT_EQ(warnings.size(), before + 1);
    EXPECT_NE(warnings.back().find(c.because), std::string::npos) << warnings.back();
  }
  // A record that is no record at all is still refused.
  EXPECT_FALSE(ReadPlayerRecord<SyncPlayerInfoData>(Envelope(WSDataType::Info, R"({"hp":"x","items":[]})")));
  engine::Debug::RemoveSink(sink);

  // A positive size is pulled into the range 0.1 to 10 instead of being refused: 1000 reads as 10,
  // 0.001 as 0.1, and 2.5 passes unchanged. Only zero and below lose the whole record.
  for (const auto& [sent, seen] : std::vector<std::pair<float, float>>{{1000.f, 10.f}, {0.001f, 0.1f}, {2.5f, 2.5f}}) {
    const auto read = ReadPlayerRecord<SyncPlayerInfoData>(
        Envelope(WSDataType::Info, R"({"avatarSize":)" + std::to_string(sent) + "}"));
    ASSERT_TRUE(read.has_value()) << sent;
    EXPECT_EQ(read->avatarSize, seen) << sent;
  }
}

TEST(PlayerRecordsTest, ExpressionAndLipsyncKeepTheirDefaults) {
  // NaN is included because any comparison with it is false. The constructor asks whether the
  // duration is greater than 0, so NaN falls to the default along with 0 and negatives; asking
  // whether it is at most 0 would let it through.
  for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(SyncExpressionData("Joy", duration).durationSec, 3.0f);
  }
  SyncExpressionData expression("Joy", 8);
  // Clearing restores the default hold of 3 seconds and not 0, so a cleared record equals a newly
  // made one.
  expression.Clear();
  EXPECT_EQ(RecordJson::ToJson(expression), R"({"expressionKey":"","durationSec":3.0})");
  EXPECT_EQ(
      ReadPlayerRecord<SyncExpressionData>(Envelope(WSDataType::Expression, R"({"expressionKey":"Sad"})"))->durationSec,
      3.0f);

  SyncLipsyncData early{"aa", 0.5f, 0.25f, {{"aa", 1}}, 10};
  const SyncLipsyncData late{"oh", 0, 0, {}, 20};
  // Only the sign is checked. The order depends on the timestamps alone, 10 before 20, whatever
  // the phonemes and volumes are.
  EXPECT_LT(early.CompareTo(&late), 0);
  EXPECT_GT(late.CompareTo(&early), 0);
  EXPECT_EQ(early.CompareTo(&early), 0);
  EXPECT_GT(early.CompareTo(nullptr), 0);
  const LipSyncInfo sample = early.ToLipSyncInfo();
  EXPECT_EQ(sample.phoneme, "aa");
  EXPECT_EQ(sample.rawVolume, 0.25f);
  early.Clear();
  // Checked on the object itself, because the JSON comparison that follows can't reveal entries
  // left in the map.
  EXPECT_TRUE(early.phonemeRatios.empty());
  EXPECT_EQ(RecordJson::ToJson(early), R"({"phoneme":"","volume":0.0,"rawVolume":0.0,"timestamp":0})");
}

TEST(PlayerRecordsTest, TimeDifferencesSaturateAndClamp) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t later, earlier, expected;
  };
  // The two rows mixing the 64-bit limits overflow the subtraction, so they saturate first and are
  // then clamped to a day, 86400000 ms. The row with an earlier stamp of -1 does not overflow, yet
  // is far over a day and is clamped as well. A difference of exactly one day is kept.
  const Case cases[] = {
      {1700000000600, 1700000000000, 600},      {0, 1, -1},
      {kMax, kMin, kMaxTmsDifferenceMs},        {kMin, kMax, -kMaxTmsDifferenceMs},
      {1700000000000, -1, kMaxTmsDifferenceMs}, {kMaxTmsDifferenceMs, 0, kMaxTmsDifferenceMs},
  };
  for (const Case& c : cases) EXPECT_EQ(TmsDifferenceMs(c.later, c.earlier), c.expected) << c.later << " " << c.earlier;
  EXPECT_EQ(AnimationRecordTms(1700000010000), 1700000000000);
  // Ten seconds before this time would lie below the smallest 64-bit value, so the result stops at
  // that minimum instead of wrapping round to a time far in the future.
  EXPECT_EQ(AnimationRecordTms(kMin + 5), kMin);
}

}  // namespace
