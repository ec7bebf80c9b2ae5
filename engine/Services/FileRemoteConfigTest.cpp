#include "engine/Services/FileRemoteConfig.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::RemoteConfigValue;
using engine::RemoteConfigValueSource;

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

TEST(RemoteConfigValueTest, ReadingsAcceptTheirTextsAndRejectOthers) {
  const RemoteConfigValue yes("TRUE", RemoteConfigValueSource::Remote);
  EXPECT_TRUE(yes.BooleanValue());
  EXPECT_FALSE(RemoteConfigValue().BooleanValue()) << "the empty static value reads as false";
  EXPECT_THROW(RemoteConfigValue("yes", RemoteConfigValueSource::Remote).BooleanValue(), engine::FormatException);

  EXPECT_EQ(RemoteConfigValue("+4294967301", RemoteConfigValueSource::Remote).LongValue(), 4294967301);
  EXPECT_EQ(RemoteConfigValue("-7", RemoteConfigValueSource::Remote).LongValue(), -7);
  EXPECT_THROW(RemoteConfigValue("1.5", RemoteConfigValueSource::Remote).LongValue(), engine::FormatException);
  EXPECT_THROW(RemoteConfigValue("99999999999999999999", RemoteConfigValueSource::Remote).LongValue(),
               engine::OverflowException);

  EXPECT_DOUBLE_EQ(RemoteConfigValue("1.5e2", RemoteConfigValueSource::Remote).DoubleValue(), 150.0);
  EXPECT_THROW(RemoteConfigValue("1,5", RemoteConfigValueSource::Remote).DoubleValue(), engine::FormatException);
  EXPECT_EQ(RemoteConfigValue().Source(), RemoteConfigValueSource::Static);
}

TEST(RemoteConfigDocumentTest, KeepsFileOrderAndTakesNonStringsAsTheirJsonText) {
  const auto doc = engine::RemoteConfigDocument::Parse(
      R"({"primary": {"z": "text", "a": 45, "m": true},
          "analytics": {"values": {"AdInterval": "60"}, "abTestId": "exp", "variantId": null}})");
  const engine::RemoteConfigDocument::Table expected{{"z", "text"}, {"a", "45"}, {"m", "true"}};
  EXPECT_EQ(doc.primary, expected);
  EXPECT_TRUE(doc.hasAnalytics);
  EXPECT_EQ(doc.abTestId, "exp");
  EXPECT_FALSE(doc.variantId.has_value());

  for (const char* bad : {"", "[1]", R"({"primary": [1]})", R"({"analytics": 3})", "{oops"}) {
    EXPECT_THROW(engine::RemoteConfigDocument::Parse(bad), engine::FormatException) << bad;
  }
}

class FileRemoteConfigTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "remote-config.json"; }
  engine::apptest::TempDir dir;
  engine::testing::TestLoop loop;
};

TEST_F(FileRemoteConfigTest, FetchedValuesAppearOnlyAfterActivation) {
  WriteFile(File(), R"({"primary": {"MinVersionAnd": "120", "FBAbTestId": 3}})");
  engine::FileRemoteConfigClient client(File());
  auto fetch = client.FetchAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fetch.IsCompleted(); }));
  fetch.Result();
  EXPECT_TRUE(client.GetKeys().empty());

  auto activate = client.ActivateAsync();
  EXPECT_TRUE(activate.Result());
  EXPECT_EQ(client.GetKeys(), (std::vector<std::string>{"MinVersionAnd", "FBAbTestId"}));
  EXPECT_EQ(client.GetValue("FBAbTestId").LongValue(), 3);
  EXPECT_EQ(client.GetValue("FBAbTestId").Source(), RemoteConfigValueSource::Remote);
  EXPECT_EQ(client.GetValue("Missing"), RemoteConfigValue());
  EXPECT_FALSE(client.ActivateAsync().Result()) << "nothing new to activate";
}

TEST_F(FileRemoteConfigTest, AMissingFileFetchesNoValuesAndABrokenOneFailsTheFetch) {
  engine::FileRemoteConfigClient client(File());
  auto fetch = client.FetchAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fetch.IsCompleted(); }));
  EXPECT_EQ(fetch.Status(), engine::TaskStatus::Succeeded);
  client.ActivateAsync().Result();
  EXPECT_TRUE(client.GetKeys().empty());

  WriteFile(File(), "{not json");
  auto broken = client.FetchAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return broken.IsCompleted(); }));
  EXPECT_THROW(broken.Result(), engine::FormatException);
}

TEST_F(FileRemoteConfigTest, AnalyticsIsReadyOnlyWithItsSectionAndFallsBackToTheGivenDefault) {
  engine::FileAnalyticsRemoteConfig missing(File());
  EXPECT_FALSE(missing.IsRemoteConfigReady());

  WriteFile(File(), R"({"analytics": {"values": {"AdInterval": "60"}, "abTestId": "exp", "variantId": "B"}})");
  engine::FileAnalyticsRemoteConfig analytics(File());
  EXPECT_TRUE(analytics.IsRemoteConfigReady());
  EXPECT_EQ(analytics.GetValue("AdInterval", "30"), "60");
  EXPECT_EQ(analytics.GetValue("ReviewNum", "10"), "10");
  EXPECT_EQ(analytics.GetABTestingId(), "exp");
  EXPECT_EQ(analytics.GetABTestingVariantId(), "B");

  WriteFile(File(), "[]");
  engine::FileAnalyticsRemoteConfig broken(File());
  EXPECT_FALSE(broken.IsRemoteConfigReady());
}

}  // namespace
