/*
 * Pins down the JSON that the action records turn into and how it is read back. Records are
 * written with RecordJson and compared with literal text, or sent through ToJson and FromJson and
 * checked field by field. The literal comparisons fix key order, enum numbers and the writing of
 * fields left at their defaults, so renaming or reordering a record's fields breaks them.
 */
#include "Core/Records/Action/RankingData.h"
#include "Core/Records/Action/SheepData.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Action/SyncPlayerStatusData.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Action/ThrowData.h"

#include "engine/Math/Random.h"

#include <gtest/gtest.h>

namespace {

using namespace hv;
using engine::RecordJson;

TEST(GameActionRecordsTest, AnimationRecordCarriesTheActionAsText) {
  AttackData attack(engine::Quaternion(0, 0.5f, 0, 1), AttackType::SakuyaSword, WeaponAttribute::Fire, 2, 30, 77);
  // The constructor has just drawn a random id, so it is overwritten here; the literal JSON below
  // could not match otherwise.
  attack.dataId = 5;
  const std::string attackText = RecordJson::ToJson(attack);
  EXPECT_EQ(attackText,
            R"({"characterRotation":{"x":0.0,"y":0.5,"z":0.0,"w":1.0},"attackType":101,"weaponAttribute":1,)"
            R"("continuousAttackPhase":2,"power":30,"randomSeed":77,"dataId":5})");

  // The attack travels as a string inside the outer record, not as a nested object. Reading it
  // back therefore takes two passes: one for the envelope, then one over `received.data`.
  const SyncPlayerAnimationData record(PlayerAnimationType::Attack, 1700000000123, attackText);
  const auto received = RecordJson::FromJson<SyncPlayerAnimationData>(RecordJson::ToJson(record));
  EXPECT_EQ(received.type, PlayerAnimationType::Attack);
  // This time needs more than 32 bits (the int32_t limit is 2147483647), so the check fails if
  // `tms` is narrowed on the way.
  EXPECT_EQ(received.tms, 1700000000123);
  const auto parsed = RecordJson::FromJson<AttackData>(received.data);
  EXPECT_EQ(parsed.weaponAttribute, WeaponAttribute::Fire);
  EXPECT_EQ(parsed.attackType, AttackType::SakuyaSword);
  EXPECT_EQ(parsed.randomSeed, 77);

  // A kind without an action record still writes its `data` key, with an empty string.
  EXPECT_EQ(RecordJson::ToJson(SyncPlayerAnimationData(PlayerAnimationType::SitInChair, 9, "")),
            R"({"type":2,"tms":9,"data":""})");
}

TEST(GameActionRecordsTest, EachAttackDrawsItsOwnId) {
  // A fixed seed makes both draws the same on each run, so the inequality below cannot fail by
  // chance now and then.
  engine::Random::InitState(1234);
  const AttackData a(engine::Quaternion::Identity(), AttackType::GunAttack, WeaponAttribute::None, 0, 1, 0);
  const AttackData b(engine::Quaternion::Identity(), AttackType::GunAttack, WeaponAttribute::None, 0, 1, 0);
  EXPECT_NE(a.dataId, b.dataId);
  // Default construction draws nothing: the id stays 0, and the rotation is all zeros rather than
  // the identity, whose w is 1.
  EXPECT_EQ(AttackData().dataId, 0);
  EXPECT_EQ(AttackData().characterRotation.w, 0.f);
}

TEST(GameActionRecordsTest, ActionRecordsWriteEveryFieldInOrder) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // Fields not assigned here keep their defaults and must still show up in the expected text, such
  // as `isFront` as false and `woolValue` as 0.
  DeadData dead;
  dead.dataId = -3;
  dead.deathType = DeathType::Minion;
  ThrowKunaiData kunai;
  kunai.id = "6f1c";
  kunai.isPowerUp = true;
  TextChatData chat;
  chat.name = "Rin";
  chat.msg = "hi \"all\"";
  RankingGetInfo ranking;
  ranking.rankings = {{1, "a", 300}, {2, "b", 200}};
  ranking.rank = 9;
  SheepData sheep;
  sheep.sheepType = SheepType::Rainbow;
  sheep.sheepID = "s1";
  const Case cases[] = {
      {RecordJson::ToJson(dead), R"({"dataId":-3,"deathType":2,"isFront":false,"isBlowAway":false})"},
      {RecordJson::ToJson(EmoteData{"wave", "", 4}), R"({"id":"wave","name":"","counter":4})"},
      {RecordJson::ToJson(KnockBackData{1, true, false}), R"({"dataId":1,"isBlowAway":true,"isFront":false})"},
      {RecordJson::ToJson(kunai), R"({"id":"6f1c","isPowerUp":true})"},
      {RecordJson::ToJson(SyncPlayerStatusData(PlayerStatusType::Fire, true)), R"({"playerStatusType":1,"isActive":true})"},
      {RecordJson::ToJson(sheep), R"({"sheepType":2,"woolValue":0,"buyPrice":0,"slotNumber":0,"sheepID":"s1"})"},
      {RecordJson::ToJson(chat),
       R"({"userID":0,"name":"Rin","msg":"hi \"all\"","twitterID":"","profileImageURL":"","isQKSystemChat":false})"},
      {RecordJson::ToJson(ranking),
       R"({"rankings":[{"rank":1,"uname":"a","score":300},{"rank":2,"uname":"b","score":200}],"rank":9})"},
      {RecordJson::ToJson(RankingUpdateInfo{500, 3}), R"({"highScore":500,"rank":3})"},
  };
  // Whole texts are compared, so one misplaced key, or a quote in `msg` left unescaped, fails the
  // case.
  for (const Case& c : cases) EXPECT_EQ(c.json, c.expected);
}

TEST(GameActionRecordsTest, ThrowRecordRoundTripsVectorsAndLongTimes) {
  const ThrowData sent(AttackType::WaterBomb, engine::Vector3(1, 2.5f, -3), engine::Vector3(10, 0, 4),
                       engine::Quaternion(0, 0, 0, 1), 1700000000999, "item::bomb::01::a", 12);
  const auto got = RecordJson::FromJson<ThrowData>(RecordJson::ToJson(sent));
  EXPECT_EQ(got.attackType, AttackType::WaterBomb);
  // Exact comparison is fine here: 1, 2.5 and -3 have exact binary float forms, so a round trip
  // through text need not round them.
  EXPECT_EQ(got.throwVelocity, engine::Vector3(1, 2.5f, -3));
  EXPECT_EQ(got.playerPosition, engine::Vector3(10, 0, 4));
  EXPECT_EQ(got.startMsec, 1700000000999);
  EXPECT_EQ(got.weaponAddress, "item::bomb::01::a");
  EXPECT_EQ(got.power, 12);
}

TEST(GameActionRecordsTest, ReceivedChatWithMissingKeysKeepsDefaults) {
  // `extra` is no field of the record and is skipped, while absent keys such as `name` leave the
  // member at its initial value.
  const auto chat = RecordJson::FromJson<TextChatData>(R"({"userID":42,"msg":"yo","extra":1})");
  EXPECT_EQ(chat.userID, 42);
  EXPECT_EQ(chat.msg, "yo");
  EXPECT_EQ(chat.name, "");
  EXPECT_FALSE(chat.isQKSystemChat);
  // Types are not converted: a number in quotes throws instead of being read as 42.
  EXPECT_ANY_THROW(RecordJson::FromJson<TextChatData>(R"({"userID":"42"})"));
}

}  // namespace
