/*
 * Tests the environment and screen records by parsing short JSON texts and querying the result.
 * Both records have a current and an origin side, and both read origin only when current has no
 * list at all. The remaining tests cover text and array conversions, the comparison that detects a
 * changed environment, and the JSON written for auction and video commands.
 */
#include "Core/Records/Area/EnvironmentMasterData.h"
#include "Core/Records/Area/ScreenMasterData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hv::AreaEnvironment;
using hv::EnvironmentMasterData;
using hv::FogData;
using hv::ScreenMasterData;
using hv::VideoCommand;
using Entry = EnvironmentMasterData::Data::Environment::Data;
using engine::RecordJson;

TEST(EnvironmentMasterDataTest, ParsesEntriesWithInitialValuesForMissingKeys) {
  const auto env = RecordJson::FromJson<EnvironmentMasterData>(R"({
    "current": {"environments": [
      {"name": "sky", "type": "skybox", "data": {"enable": true, "value": "sky/night", "exposure": 1.5}},
      {"name": "fog", "type": "fog", "data": {"mode": "linear", "color": [10, 20, 30], "intensity": 0.3}}
    ]},
    "origin": {"environments": []}
  })");
  ASSERT_EQ(env.Environments().size(), 2u);
  const Entry& sky = env.Environments()[0].data;
  EXPECT_TRUE(sky.enable);
  EXPECT_EQ(sky.value, "sky/night");
  EXPECT_FLOAT_EQ(sky.exposure, 1.5f);
  // Keys missing from the file leave the member's initial value. That is NaN for scale and
  // strength, but a usable 1 for volume and move_speed and 2 for jump_count.
  EXPECT_TRUE(std::isnan(sky.scale));
  EXPECT_TRUE(std::isnan(sky.strength));
  EXPECT_FLOAT_EQ(sky.volume, 1.f);
  EXPECT_EQ(sky.jump_count, 2);
  EXPECT_FLOAT_EQ(sky.move_speed, 1.f);
  EXPECT_EQ(env.Environments()[1].data.color, (std::vector<int32_t>{10, 20, 30}));

  // NaN has no JSON form: it is written as null and reads back as unset.
  const auto again = RecordJson::FromJson<EnvironmentMasterData>(RecordJson::ToJson(env));
  EXPECT_TRUE(std::isnan(again.Environments()[0].data.scale));
  // This comparison alone would not prove the round trip, since NaN counts as equal to any number;
  // the isnan check before it does that.
  EXPECT_TRUE(again.Equals(&env));
}

TEST(EnvironmentMasterDataTest, ReadersFallBackToOriginOnlyWithoutACurrentList) {
  // Here current exists but holds no list, which is the case that sends readers on to origin.
  const auto onlyOrigin = RecordJson::FromJson<EnvironmentMasterData>(
      R"({"current": {}, "origin": {"environments": [{"name": "a", "type": "bgm", "data": {}}]}})");
  ASSERT_EQ(onlyOrigin.Environments().size(), 1u);
  EXPECT_EQ(onlyOrigin.Environments()[0].name, "a");

  // An empty list is still a list, so it hides the entry in origin: the environment in force has
  // no entries.
  const auto emptyCurrent = RecordJson::FromJson<EnvironmentMasterData>(
      R"({"current": {"environments": []}, "origin": {"environments": [{"name": "a"}]}})");
  EXPECT_TRUE(emptyCurrent.Environments().empty());
  // With both sides missing, the result is a shared empty list, so callers can loop without a
  // test. The temporary record lives until the end of the statement, which is long enough for this
  // use.
  EXPECT_TRUE(RecordJson::FromJson<EnvironmentMasterData>("{}").Environments().empty());
}

TEST(EnvironmentMasterDataTest, TypeAndFogTextsConvertExactly) {
  EXPECT_EQ(AreaEnvironment::ToEnum("ambient-color"), AreaEnvironment::Type::AmbientColor);
  EXPECT_EQ(AreaEnvironment::ToEnum("Ambient-Color"), AreaEnvironment::Type::None);
  EXPECT_EQ(AreaEnvironment::ToEnum("object-anim"), AreaEnvironment::Type::ObjectAnim);
  // The number is the enum's own value and not the row in the conversion table, where "model"
  // comes third.
  EXPECT_EQ(static_cast<int>(AreaEnvironment::ToEnum("model")), 5);
  EXPECT_EQ(AreaEnvironment::ToEnum(std::nullopt), AreaEnvironment::Type::None);

  EXPECT_EQ(FogData::ToEnum("linear"), 1);
  EXPECT_EQ(FogData::ToEnum("exponential"), 2);
  EXPECT_EQ(FogData::ToEnum("exponential_squared"), 3);
  // An unrecognised text is not an error. The capital letter makes this linear, the same answer as
  // for no text.
  EXPECT_EQ(FogData::ToEnum("Exponential"), 1);
  EXPECT_EQ(FogData::ToEnum(std::nullopt), 1);
}

TEST(EnvironmentMasterDataTest, IntArraysBecomeColoursAndVectors) {
  // The converter takes a pointer so that null is possible; the by-value parameter gives each
  // literal list an address for the length of the call.
  auto color = [](std::vector<int32_t> v) { return EnvironmentMasterData::ConvertIntArrayToColor(&v); };
  EXPECT_EQ(color({255, 0, 0}), engine::Color(1, 0, 0, 1));
  // The fourth element is alpha, scaled like the others: 128 / 255 is about 0.502.
  EXPECT_EQ(color({255, 0, 0, 128}), engine::Color(1, 0, 0, 128.f / 255.f));
  EXPECT_EQ(color({1, 2}), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(color({}), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(EnvironmentMasterData::ConvertIntArrayToColor(nullptr), engine::Color(0, 0, 0, 0));
  EXPECT_THROW(color({300, 0, 0}), std::overflow_error);
  // Two elements would give transparent black if they were in range, so this shows that the range
  // check comes before the length check.
  EXPECT_THROW(color({300, 0}), std::overflow_error);
  EXPECT_THROW(color({-1, 0, 0, 0}), std::overflow_error);

  auto vector = [](std::vector<int32_t> v) { return EnvironmentMasterData::ConvertIntArrayToVector3(&v); };
  EXPECT_EQ(vector({1, -2, 3}), engine::Vector3(1, -2, 3));
  // Four elements give the zero vector; the first three are not used.
  EXPECT_EQ(vector({1, 2, 3, 4}), engine::Vector3(0, 0, 0));
  EXPECT_EQ(EnvironmentMasterData::ConvertIntArrayToVector3(nullptr), engine::Vector3(0, 0, 0));
}

TEST(EnvironmentMasterDataTest, ChangeComparisonToleratesSmallFloatDifferences) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each row can carry its
    // own change.
    void (*change)(Entry&);
    bool equal;
  };
  // Rows expecting true either touch a field the comparison ignores or stay within its tolerance.
  // From 3.0, a step of 0.005 is below 0.01 and passes, 0.02 fails, and NaN passes against any
  // number. Integers, flags and texts have no tolerance.
  const Case cases[] = {
      {"exposure", [](Entry& e) { e.exposure = 9; }, true},
      {"jump_count", [](Entry& e) { e.jump_count = 5; }, true},
      {"strength", [](Entry& e) { e.strength = 2; }, true},
      {"intensity +0.005", [](Entry& e) { e.intensity = 3.005f; }, true},
      {"intensity +0.02", [](Entry& e) { e.intensity = 3.02f; }, false},
      {"intensity NaN", [](Entry& e) { e.intensity = Entry::kUnset; }, true},
      {"colour length", [](Entry& e) { e.color.push_back(1); }, false},
      {"colour value", [](Entry& e) { e.color[0] = 2; }, false},
      {"alpha", [](Entry& e) { e.alpha = 1; }, false},
      {"visible", [](Entry& e) { e.visible = true; }, false},
      {"uri", [](Entry& e) { e.uri = "b.mp3"; }, false},
      {"volume +0.5", [](Entry& e) { e.volume = 1.5f; }, false},
  };
  for (const Case& c : cases) {
    Entry a;
    a.intensity = 3.f;
    a.color = {1, 2, 3};
    // Copied only after a is filled in, so the two differ by nothing but the row's change.
    Entry b = a;
    c.change(b);
    EXPECT_EQ(a.Equals(&b), c.equal) << c.what;
  }
  EXPECT_FALSE(Entry().Equals(nullptr));
}

TEST(EnvironmentMasterDataTest, EnclosingComparisonsNeedSameNamesAndOrder) {
  const char* text = R"({"current": {"environments": [{"name": "a", "type": "fog"}, {"name": "b", "type": "bgm"}]},
                         "origin": {"environments": []}})";
  const auto a = RecordJson::FromJson<EnvironmentMasterData>(text);
  auto b = a;
  EXPECT_TRUE(a.Equals(&b));
  // Copying the record copies its shared pointers, so a and b still point at the same data.
  // Without a fresh Data here, the swap below would alter both sides and they would go on
  // comparing equal.
  b.current = std::make_shared<EnvironmentMasterData::Data>(*a.current);
  // The same two entries remain, but index 0 now pairs "b" with "a", and comparison by position
  // fails.
  std::swap((*b.current->environments)[0], (*b.current->environments)[1]);
  EXPECT_FALSE(a.Equals(&b));
  // Now the lists have one and two entries, so the size check decides before any entry is
  // compared.
  b.current->environments->pop_back();
  EXPECT_FALSE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(nullptr));

  // A missing name or kind is not the empty text.
  using Environment = EnvironmentMasterData::Data::Environment;
  const auto entry = [](const char* json) { return RecordJson::FromJson<Environment>(json); };
  const Environment unnamed = entry(R"({"type": "fog"})");
  EXPECT_FALSE(unnamed.name.has_value());
  // Two absent names are equal, while an absent name and "" are not, as the next check shows.
  EXPECT_TRUE(unnamed.Equals(&unnamed));
  const Environment emptyName = entry(R"({"name": "", "type": "fog"})");
  EXPECT_FALSE(unnamed.Equals(&emptyName));
  EXPECT_FALSE(entry(R"({"name": "a"})").Equals(&emptyName));
  // The missing kind is passed on as an empty optional and gives None, like an unknown text.
  EXPECT_EQ(AreaEnvironment::ToEnum(entry(R"({"name": "a"})").type), AreaEnvironment::Type::None);
}

TEST(ScreenMasterDataTest, ParsesScreensWithOptions) {
  const auto screens = RecordJson::FromJson<ScreenMasterData>(R"({"current": {"screens": [
    {"id": "board", "displayName": "Board", "type": "auction",
     "option": {"message": "1200", "status": true, "bidders": [{"uid": "7", "tid": "t", "name": "N", "profile_image": "p"}]}},
    {"id": "tv", "type": "video", "option": {"uri": "v.mp4", "state": "play", "loop": true, "seek_time": 12.5, "play_time": 1700000000}}
  ]}})");
  // Either step can be missing, the side itself or its list, so both are tested before the
  // dereference below.
  ASSERT_TRUE(screens.current && screens.current->screens);
  const auto& list = *screens.current->screens;
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(list[0].option.bidders.has_value());
  EXPECT_EQ((*list[0].option.bidders)[0].name, "N");
  EXPECT_TRUE(list[0].option.status);
  // An optional option keeps "not in the file" apart from zero; plain members such as status
  // cannot show that difference.
  EXPECT_FALSE(list[0].option.count.has_value());
  EXPECT_EQ(list[1].option.play_time, 1700000000);
  EXPECT_FLOAT_EQ(list[1].option.seek_time, 12.5f);
  // A side whose key is missing stays a null pointer and does not become an empty record.
  EXPECT_EQ(screens.origin, nullptr);
}

TEST(ScreenMasterDataTest, ReadersFallBackToOriginOnlyWithoutACurrentList) {
  struct Case {
    const char* json;
    std::vector<std::string> ids;
  };
  // The rows go through both sides present, current without a list, current missing, current with
  // an empty list, and no list anywhere. Only the second and third read from origin.
  const Case cases[] = {
      {R"({"current": {"screens": [{"id": "now"}]}, "origin": {"screens": [{"id": "then"}]}})", {"now"}},
      {R"({"current": {}, "origin": {"screens": [{"id": "then"}]}})", {"then"}},
      {R"({"origin": {"screens": [{"id": "then"}, {"id": "too"}]}})", {"then", "too"}},
      {R"({"current": {"screens": []}, "origin": {"screens": [{"id": "then"}]}})", {}},
      {R"({"current": {}})", {}},
      {R"({})", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    const auto screens = RecordJson::FromJson<ScreenMasterData>(c.json);
    for (const auto& screen : screens.Screens()) ids.push_back(screen.id);
    // Compares order as well as content, so "then" has to come before "too".
    EXPECT_EQ(ids, c.ids) << c.json;
  }
}

TEST(ScreenMasterDataTest, VideoCommandTexts) {
  EXPECT_EQ(ScreenMasterData::VideoCommandData::ToEnum("pause"), VideoCommand::Pause);
  EXPECT_EQ(ScreenMasterData::VideoCommandData::ToEnum("Play"), VideoCommand::None);
  EXPECT_EQ(ScreenMasterData::VideoCommandData::ToString(VideoCommand::Stop), "stop");
  // Restart has no text and gives the same "" as None, so the text cannot be turned back into the
  // command.
  EXPECT_EQ(ScreenMasterData::VideoCommandData::ToString(VideoCommand::Restart), "");
  EXPECT_EQ(ScreenMasterData::VideoCommandData::ToString(VideoCommand::None), "");
  // None is the lowest 32-bit value and not 0 or -1. The cast to 64 bits lets it be compared with
  // the wide literal.
  EXPECT_EQ(static_cast<int64_t>(VideoCommand::None), -2147483648LL);
}

TEST(ScreenMasterDataTest, CommandRecordsWriteNumbersForKinds) {
  const hv::SyncAuctionData auction(hv::SyncAuctionData::AuctionDataType::Bid_Enable, "1");
  // The kind is written as its number, whereas the data stays a quoted text even when it looks
  // like a number.
  EXPECT_EQ(RecordJson::ToJson(auction), R"({"auctionDataType":1,"data":"1"})");
  const auto price = RecordJson::FromJson<hv::SyncAuctionData>(R"({"auctionDataType":0,"data":"1500"})");
  EXPECT_EQ(price.auctionDataType, hv::SyncAuctionData::AuctionDataType::Value);
  EXPECT_EQ(price.data, "1500");

  // A default record carries None as its command, so the large negative number is what gets
  // written until a command is set.
  EXPECT_EQ(RecordJson::ToJson(hv::SyncVideoData()),
            R"({"videoCommand":-2147483648,"targetScreenList":[],"volume":0.0,"isLoop":false})");
}

}  // namespace
