// The boss's defeat report: the localised line, what the operators' tool receives and
// where it goes.
#include "Core/Games/Raid/RaidBattleDefeatReport.h"
#include "Core/Games/Raid/RaidBattleModel.h"

#include "Core/Records/User/UserData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Localize/ILocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Text/Formatter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hv {
namespace {

// The English text of the line, filled in as the language store would.
class ReportTexts final : public ILocalizationService {
 public:
  std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters) override {
    // Any other key comes back unchanged, so a message built from the wrong key shows up as that
    // key and fails the comparisons.
    if (key != raid_report::kMessageKey) return std::string(key);
    return engine::Formatter::FormatNamed(
        "<color=red>${avatarName}</color> was defeated by <color=#1DA1F2FF>${username}</color> (${userID})! Most "
        "damage: ${mostAttacker}",
        parameters);
  }
};

// Answers every server getter with the one string it was given, so a test case varies just that
// value.
class FixedDomain final : public IReaderDomain {
 public:
  explicit FixedDomain(std::string tool) : tool_(std::move(tool)) {}
  AppEnvironment Environment() const override { return AppEnvironment::Develop; }
  const std::string& ApiServer() const override { return tool_; }
  const std::string& ApiToolServer() const override { return tool_; }
  const std::string& ResourceStorage() const override { return tool_; }
  const std::string& UserResourceStorage() const override { return tool_; }
  std::string GetOnlinePlayerProfileImageUrl(int32_t, int32_t) const override { return {}; }

 private:
  std::string tool_;
};

// The uid and the user id are separate numbers, which lets a test tell which of them is printed;
// uid 5 also gives the device id "device-5".
std::shared_ptr<UserData> Attacker(uint32_t uid, int32_t userId, std::string name) {
  auto u = std::make_shared<UserData>();
  u->SetUID(uid);
  u->SetUserID(userId);
  u->SetUsername(std::move(name));
  u->SetDeviceUID("device-" + std::to_string(uid));
  return u;
}

class RaidReportTest : public ::testing::Test {
 protected:
  void SetUp() override { UserRepository::Init(); }
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  ReportTexts texts;
};

TEST_F(RaidReportTest, TheLineNamesTheLastAndTheTopAttackerAndIsEmptyWithoutOne) {
  RaidBattleModel model(static_cast<engine::CharacterActor*>(nullptr),
                        RaidBattleModel::Services{ServiceLocator::Get<MiniGameFlags>(), ServiceLocator::Get<UserRepositorySlot>(),
                                   ServiceLocator::Get<VerticalMovementParameters>(),
                                   ServiceLocator::TryGet<QKMasterDataService>()});
  // With no blow recorded, every name and id fills in as empty text. The brackets after the top
  // attacker come from the filled-in value, not from the template, so they remain even here.
  EXPECT_EQ(raid_report::PlainText(raid_report::Message(texts, model)),
            " was defeated by  ()! Most damage:  ()")
      << "a boss that fell without a recorded blow names nobody";

  // The order and the amounts split the two roles: Ann's 30 is the top damage, while Bo's later 10
  // makes him the last attacker. Were one user both, swapped roles would go unnoticed.
  model.AddDamageLogAndRecordLastAttacker(Attacker(5, 50, "Ann"), 30);
  model.AddDamageLogAndRecordLastAttacker(Attacker(6, 60, "Bo"), 10);
  const std::string line = raid_report::Message(texts, model);
  EXPECT_NE(line.find("<color=red>"), std::string::npos) << "the chat line keeps its colours";
  // The numbers shown are the user ids 60 and 50, not the uids 6 and 5. The line still starts with
  // a space because the boss's name is empty.
  EXPECT_EQ(raid_report::PlainText(line), " was defeated by Bo (60)! Most damage: Ann (50)");
  model.Dispose();
}

TEST_F(RaidReportTest, TheToolGetsPlainTextWithMarkupAndMentionsMadeInert) {
  struct Case {
    std::string message;
    std::string sent;
  };
  // Colour tags are dropped, markup characters get a backslash, and each @ is followed by a
  // zero-width space (the bytes E2 80 8B) that breaks up the mention. The literals are split after
  // \x8B because a hex escape takes in every hex digit that follows, such as the e of "everyone".
  const Case cases[] = {
      {"<color=red>Boss</color> fell", "Boss fell"},
      {"**Bold** _it_ ~s~ `c` |x| > q", "\\*\\*Bold\\*\\* \\_it\\_ \\~s\\~ \\`c\\` \\|x\\| \\> q"},
      {"@everyone <@123> hi", "@\xE2\x80\x8B" "everyone <@\xE2\x80\x8B" "123\\> hi"},
      {"[link](http://x)", "\\[link\\](http://x)"},
  };
  for (const Case& c : cases) {
    // Parsing the body back compares the decoded text, so the expected strings leave out JSON's
    // own escaping of the backslashes.
    const nlohmann::json body = nlohmann::json::parse(raid_report::Body(c.message));
    // The message must be the sole field in the body.
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body["message"], c.sent) << c.message;
  }
}

TEST(RaidReportUrlTest, OnlyADomainWithAToolServerIsPostedTo) {
  struct Case {
    std::string tool;
    std::optional<std::string> url;
  };
  // An empty server gives no URL at all, a bare host gets https in front, and a server that
  // already names its scheme keeps it, with its trailing slash not doubled before the path.
  const Case cases[] = {
      {"", std::nullopt},
      {"tools.example.test", "https://tools.example.test/post_discord"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/post_discord"},
  };
  for (const Case& c : cases) EXPECT_EQ(raid_report::ToolUrl(FixedDomain(c.tool)), c.url) << c.tool;
}

}  // namespace
}  // namespace hv
