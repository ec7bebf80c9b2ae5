/*
 * Runs rows of input and expected result through the constant tables and small value records,
 * covering both the matches and the fallbacks for unknown input. Most loops use EXPECT and stream
 * the row's input, so a failing row names itself and the later rows still run. The wallet tests on
 * currencies and display names share a fixture; the others are plain tests that need no set-up of
 * their own.
 */
#include "Core/Records/Constants/ActionName.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Records/Constants/CurrencyType.h"
#include "Core/Records/Constants/Effect.h"
#include "Core/Records/Constants/LotteryData.h"
#include "Core/Records/Constants/NFTDataConstants.h"
#include "Core/Records/Constants/SEID.h"
#include "Core/Records/Constants/VoiceRole.h"
#include "Core/Records/Constants/WalletData.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace hv;

// The view made from a literal ends at its first zero byte, so inputs containing zero bytes, like
// the RIFF and MP4 rows below, are written as byte lists instead.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(SEIDTest, MapsConfiguredIdsToAudioMasterIdsByName) {
  struct Case {
    SE_ID id;
    int32_t seid;
  };
  // SeAttackLiquid is 50 in SE_ID but 2 in the audio master, so a plain cast would fail these
  // rows. The last two rows, 58 and -7, lie outside the configured range on either side and must
  // give -1, just as None does.
  const Case cases[] = {
      {SE_ID::SeActionJump, 0},       {SE_ID::SeAppearTarget, 1},   {SE_ID::SeBossAtkHipdrop, 4},
      {SE_ID::SeAttackLiquid, 2},     {SE_ID::SeBossSleeping, 16},  {SE_ID::SeGameover, 38},
      {SE_ID::SeOpenDoor, 48},        {SE_ID::SeWaterSplash, 62},   {SE_ID::SeMineSwitch, 63},
      {SE_ID::None, -1},              {static_cast<SE_ID>(58), -1}, {static_cast<SE_ID>(-7), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SEID::GetSEIDInt(c.id), c.seid) << static_cast<int>(c.id);
  }
  // The jingles and upgrade sounds exist only on the audio side.
  EXPECT_EQ(SEID::SeJingleBattleLose, 44);
  // No SE_ID leads to this id, so the constant is checked directly instead of through GetSEIDInt.
  EXPECT_EQ(SEID::SeUpgradeStart, 60);
}

TEST(SEIDTest, EveryConfiguredIdHasADistinctAudioId) {
  std::vector<int32_t> seen;
  // 0..57 is the full run of SE_ID values besides None. The bound is a plain number, so an effect
  // added as 58 is tested only once it is raised.
  for (int32_t v = 0; v <= 57; ++v) {
    const int32_t seid = SEID::GetSEIDInt(static_cast<SE_ID>(v));
    // ASSERT ends the test at the first unmapped id; otherwise its -1 would be recorded and every
    // further unmapped id would be reported as a duplicate too.
    ASSERT_GE(seid, 0) << v;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), seid), 0) << v;
    seen.push_back(seid);
  }
}

TEST(NFTDataConstantsTest, KindByUrlExtensionIsCaseSensitiveAndIgnoresQuery) {
  struct Case {
    const char* url;
    ArtExtensionType kind;
  };
  // The extension must sit in the last path segment: "art.png/plain" has its dot one segment too
  // early, and in "art/?f=a.png" the last segment is empty because the query is no part of the
  // path.
  const Case cases[] = {
      {"https://cdn.test/art/a.png", ArtExtensionType::PNG},
      {"https://cdn.test/art/a.png?v=3#top", ArtExtensionType::PNG},
      {"https://cdn.test/art/a.PNG", ArtExtensionType::NONE},
      {"https://cdn.test/art/a.jpg", ArtExtensionType::JPEG},
      {"https://cdn.test/art/a.jpeg", ArtExtensionType::JPEG},
      {"https://cdn.test/art/a.gif", ArtExtensionType::GIF},
      {"https://cdn.test/art/a.svg", ArtExtensionType::SVG},
      {"https://cdn.test/art/a.mp4", ArtExtensionType::MP4},
      {"https://cdn.test/art/a.webp", ArtExtensionType::WEBP},
      {"https://cdn.test/art.png/plain", ArtExtensionType::NONE},
      {"https://cdn.test/art/a.bmp", ArtExtensionType::NONE},
      {"https://cdn.test/art/?f=a.png", ArtExtensionType::NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NFTDataConstants::GetExtensionByURI(c.url), c.kind) << c.url;
  }
  // A relative path throws instead of giving NONE, so callers can tell a malformed URL from an
  // unknown extension.
  EXPECT_THROW(NFTDataConstants::GetExtensionByURI("art/a.png"), engine::FormatException);
}

TEST(NFTDataConstantsTest, KindByLeadingBytes) {
  struct Case {
    std::vector<uint8_t> data;
    ArtExtensionType kind;
  };
  // The rows also probe the edges of the signatures. "abcdftyp" has exactly the eight bytes the
  // MP4 test needs and shows that the first four are not looked at, while six bytes of the PNG
  // signature are not enough. The SVG row with non-ASCII bytes shows that these do not disturb the
  // tag search. A hex escape swallows any hex digits after it, so the text following one must not
  // begin with 0-9 or a-f.
  const Case cases[] = {
      {{}, ArtExtensionType::NONE},
      {{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, ArtExtensionType::PNG},
      {{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A}, ArtExtensionType::NONE},  // cut short
      {{0xFF, 0xD8, 0xFF, 0xE0}, ArtExtensionType::JPEG},
      {Bytes("GIF87a...."), ArtExtensionType::GIF},
      {Bytes("GIF89a...."), ArtExtensionType::GIF},
      {Bytes("GIF88a...."), ArtExtensionType::NONE},
      {Bytes("BM......"), ArtExtensionType::PNG},
      {{'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'W', 'A', 'V', 'E'}, ArtExtensionType::WEBP},
      {Bytes("<?xml?><SVG></SVG>"), ArtExtensionType::SVG},
      {Bytes("\xEF\xBB\xBF<svg>\xE2\x80\x94</svg>"), ArtExtensionType::SVG},
      {{0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'}, ArtExtensionType::MP4},
      {Bytes("abcdftyp"), ArtExtensionType::MP4},
      {Bytes("plain text"), ArtExtensionType::NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NFTDataConstants::GetExtensionByByte(c.data), c.kind)
        << std::string(c.data.begin(), c.data.end());
  }
}

TEST(NFTDataConstantsTest, DataForLogPrintsTheFirstEightBytes) {
  // The ninth byte, 99, must not show up in the text, while the blank after the eighth number
  // must.
  const std::vector<uint8_t> data{137, 80, 78, 71, 13, 10, 26, 10, 99};
  EXPECT_EQ(NFTDataConstants::DataForLog(data), "137 80 78 71 13 10 26 10 ");
  EXPECT_THROW(NFTDataConstants::DataForLog(std::vector<uint8_t>{1, 2, 3}), engine::ArgumentException);
}

TEST(AttackTypeTest, ClassesOfAttacks) {
  struct Case {
    AttackType type;
    bool bomb, boss, meteor;
  };
  // Rows sit on both sides of the range limits: 2 is the lowest boss value, 101 and 501 lie just
  // above the two ranges, and 201 opens the second. SakuyaSword, AxeAttack and CloseCombatAttack
  // belong to no class at all.
  const Case cases[] = {
      {AttackType::RirozazBluntAttack1, false, true, false},
      {AttackType::RirozazMeteor, false, true, true},
      {AttackType::SakuyaSword, false, false, false},
      {AttackType::WaterBullet, true, false, false},
      {AttackType::AxeAttack, false, false, false},
      {AttackType::DozerozBomb, true, false, false},
      {AttackType::OniAttack1, false, true, false},
      {AttackType::OniAttack17, false, true, true},
      {AttackType::AkikanMotion7, false, true, true},
      {AttackType::BatteryAttack, false, true, false},  // 201..500 counts as a boss attack
      {AttackType::BowAttack, true, false, false},
      {AttackType::CloseCombatAttack, false, false, false},
      {AttackType::BombGrenadeAttack, true, false, false},
  };
  for (const Case& c : cases) {
    const int v = static_cast<int>(c.type);
    EXPECT_EQ(AttackTypeExtension::IsBomb(c.type), c.bomb) << v;
    EXPECT_EQ(AttackTypeExtension::IsBossAttack(c.type), c.boss) << v;
    EXPECT_EQ(AttackTypeExtension::IsMeteor(c.type), c.meteor) << v;
  }
  // Adding a kind to the bullet list means changing this count as well.
  EXPECT_EQ(AttackTypeExtension::BulletAttackTypes().size(), 14u);
  // These two pin the ends of their numbered runs, since the numbers themselves travel in records
  // and must not shift.
  EXPECT_EQ(static_cast<int>(AttackType::OniAttack30), 230);
  EXPECT_EQ(static_cast<int>(AttackType::AkikanMotion9), 309);
}

TEST(CurrencyTypeTest, TextsConvertExactly) {
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyType("purple"), CurrencyType::Purple);
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyType("iap"), CurrencyType::IAP);
  // The capital letter alone makes this text unknown, so it falls back to Coin instead of matching
  // "gem".
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyType("Gem"), CurrencyType::Coin);
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyType(std::nullopt), CurrencyType::Coin);
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyString(CurrencyType::Purple), "purple");
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyString(CurrencyType::Ads), "ads");
  // 40 belongs to no enumerator, so the table scan finds no row.
  EXPECT_EQ(CurrencyTypeExtensions::ToCurrencyString(static_cast<CurrencyType>(40)), "coin");
}

// GoogleTest builds a new fixture object for each test. Members are constructed in declaration
// order and destroyed in reverse, so the loop exists before the service scope and outlives it.
class WalletDataTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(WalletDataTest, CurrencyByNameOrValueAndWhatItMapsTo) {
  struct Case {
    const char* text;
    WalletData::Currency currency;
    CoinType coin;
    GameProjectType project;
  };
  // "2" is accepted as the number of shuriken, while "9" is a number without a currency and "Coin"
  // fails on its capital letter. A coin wallet has a coin type but belongs to no game project.
  const Case cases[] = {
      {"coin", WalletData::Currency::coin, CoinType::OvraCoin, GameProjectType::None},
      {"shuriken", WalletData::Currency::shuriken, CoinType::Shuriken, GameProjectType::Tessel},
      {"2", WalletData::Currency::shuriken, CoinType::Shuriken, GameProjectType::Tessel},
      {"Coin", WalletData::Currency::Undefined, CoinType::None, GameProjectType::None},
      {"9", WalletData::Currency::Undefined, CoinType::None, GameProjectType::None},
      {"", WalletData::Currency::Undefined, CoinType::None, GameProjectType::None},
  };
  for (const Case& c : cases) {
    WalletData wallet;
    wallet.currency = c.text;
    EXPECT_EQ(wallet.GetCurrency(), c.currency) << c.text;
    // The two mappings start from the expected currency, not from the parsed one, so a parsing
    // failure does not drag them along.
    EXPECT_EQ(CoinTypeExtensions::GetType(c.currency), c.coin) << c.text;
    EXPECT_EQ(GameProjectData::GetType(c.currency), c.project) << c.text;
  }
  EXPECT_EQ(GameProjectData::GetTypeStr(GameProjectType::Pellit), "pellit");
  EXPECT_EQ(GameProjectData::GetTypeStr(GameProjectType::Tessel), "tessel");
  // No project gives an absent value, not an empty string.
  EXPECT_FALSE(GameProjectData::GetTypeStr(GameProjectType::None).has_value());
}

TEST_F(WalletDataTest, DisplayNamesAreLocalised) {
  // The table has to be in place before the lookups below, which find their texts by these keys.
  auto& texts = StandInLocalizationService::Install().SetTable({{"K-I9KP", "Shuriken"}, {"K-JTL8", "Coins"}});
  EXPECT_EQ(WalletData::GetCurrencyNameJP(texts, WalletData::Currency::shuriken), "Shuriken");
  EXPECT_EQ(WalletData::GetCurrencyNameJP(texts, WalletData::Currency::coin), "Coins");
  // Undefined has no key, so the empty result comes without asking the service.
  EXPECT_EQ(WalletData::GetCurrencyNameJP(texts, WalletData::Currency::Undefined), "");
}

TEST(WalletDataJsonTest, RoundTripsWithKeysInOrder) {
  // The four counts differ, so a value read from the wrong key would show. Comparing the written
  // text with this one also fixes the key order and the absence of blanks.
  const std::string text = R"({"currency":"coin","free":1,"ios":2,"android":3,"web":4,"amount":10})";
  const auto wallet = engine::RecordJson::FromJson<WalletData>(text);
  EXPECT_EQ(wallet.android, 3);
  EXPECT_EQ(engine::RecordJson::ToJson(wallet), text);
}

TEST(SmallTablesTest, TextsAndEnumerations) {
  EXPECT_EQ(VoiceRole::GetType("host"), VoiceRoleType::Host);
  EXPECT_EQ(VoiceRole::GetType("audience"), VoiceRoleType::Audience);
  // Roles match case-sensitively too; "Host" is None and so does not count as a host.
  EXPECT_EQ(VoiceRole::GetType("Host"), VoiceRoleType::None);
  EXPECT_TRUE(VoiceRole::IsHost(VoiceRoleType::Host));
  EXPECT_FALSE(VoiceRole::IsHost(VoiceRoleType::None));

  EXPECT_EQ(EffectControlType::ChangeStringToEnum("stop"), EffectControlType::Type::Stop);
  EXPECT_EQ(EffectControlType::ChangeStringToEnum("Play"), EffectControlType::Type::None);
  EXPECT_EQ(EffectControlType::ChangeEnumToString(EffectControlType::Type::Play), "play");
  EXPECT_EQ(EffectControlType::ChangeEnumToString(EffectControlType::Type::None), "");

  EXPECT_EQ(ActionName::ConvertNameToType("Jet Pack"), ActionType::JetPack);
  // The enumerator is spelled without a blank but the binding name has one, so the enumerator's
  // spelling is not accepted as a name.
  EXPECT_EQ(ActionName::ConvertNameToType("JetPack"), ActionType::None);
  EXPECT_EQ(ActionName::ConvertNameToType("Movement"), ActionType::Movement);
  EXPECT_EQ(ActionName::ConvertTypeToName(ActionType::Roll), "Roll");
  EXPECT_EQ(ActionName::ConvertTypeToName(ActionType::JetPack), "Jet Pack");
  EXPECT_EQ(ActionName::ConvertTypeToName(ActionType::None), "");
  EXPECT_EQ(ActionName::ConvertTypeToName(static_cast<ActionType>(-1)), "");
}

TEST(LotteryDataTest, EqualityIgnoresExpiry) {
  // Only the expiry differs here, and the two still count as equal; the next two lines change the
  // draw time and the code in turn.
  EXPECT_TRUE(LotteryData("A1", 100, 200).Equals(LotteryData("A1", 100, 999)));
  EXPECT_FALSE(LotteryData("A1", 100, 200).Equals(LotteryData("A1", 101, 200)));
  EXPECT_FALSE(LotteryData("A1", 100, 200).Equals(LotteryData("A2", 100, 200)));
}

TEST(LotteryDataTest, DateTimesBecomeUnixSecondsOfTheirInstant) {
  const auto utc = engine::DateTime::FromUtcFields(2024, 3, 5, 9, 7, 4);
  // 1500 ms after second ...624 is ...625.5, and the fraction is dropped, giving ...625.
  const LotteryData fromUtc("A", utc, utc.AddMilliseconds(1500));
  EXPECT_EQ(fromUtc.LotteryUnixTime, 1709629624);
  EXPECT_EQ(fromUtc.ExpiryUnixTime, 1709629625);
  // Local form, same instant: the time zone of the machine running the test must not change the
  // seconds.
  const LotteryData fromLocal("A", utc.ToLocalTime(), utc.ToLocalTime());
  EXPECT_EQ(fromLocal.LotteryUnixTime, 1709629624);
}

TEST(LotteryDataTest, PastChecksCompareWithNow) {
  const int64_t now = engine::DateTime::UtcNow().UnixSeconds();
  // A minute behind and an hour ahead leave enough room that the second ticking over during the
  // test cannot change either answer.
  const LotteryData lottery("A", now - 60, now + 3600);
  EXPECT_TRUE(lottery.IsPastLotteryUnixTime());
  EXPECT_FALSE(lottery.IsPastExpiryUnixTime());
  EXPECT_EQ(engine::RecordJson::ToJson(LotteryData("A", 1, 2)), R"({"Code":"A","LotteryUnixTime":1,"ExpiryUnixTime":2})");
}

}  // namespace
