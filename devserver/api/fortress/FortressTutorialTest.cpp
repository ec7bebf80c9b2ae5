/*
 * Drives the tutorial handlers through the dispatcher with JSON commands, as a client would,
 * against a database in a temporary directory. Open builds the part and its dispatcher, and
 * calling it again stands for a server restart. The completion callback writes into a list, so the
 * tests can check both the answers and what was passed on to the account side.
 */
#include "devserver/api/fortress/FortressTutorial.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

class FortressTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern then holds
    // the real directory name.
    std::string pattern = (fs::temp_directory_path() / "hv-tutorial-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A server part on the test's data directory; "a" signs in 1001, "b" 1002.
  void Open() {
    tutorial_.reset();  // the last one writes what it queued before this one reads
    tutorial_ = std::make_unique<FortressTutorial>(dir_);
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    // The callback runs within the dispatch of a completion, so completed_ is up to date once Call
    // returns.
    tutorial_->Register(
        *api_,
        [this](std::int32_t userId, const std::string& id) { completed_.push_back(std::to_string(userId) + " " + id); });
  }
  // Adds the sign-in block to the data, so a test picks the account by token alone.
  Json Call(const char* command, const std::string& token, Json data = Json::object()) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_->Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  Json Step(const std::string& token, const char* step, const char* tutorial = "tutorial_001") {
    return Call("TutorialStepCompleteRequest", token, {{"tutorialId", tutorial}, {"stepId", step}});
  }
  // Asks by tutorial id, which gives one progress even for an account that has done nothing; at(0)
  // relies on that.
  std::vector<std::string> Steps(const std::string& token) {
    const Json answer = Call("TutorialProgressGetRequest", token, {{"tutorialId", "tutorial_001"}});
    EXPECT_TRUE(answer["success"]) << answer;
    std::vector<std::string> steps;
    for (const Json& step : answer["progresses"].at(0)["completedSteps"]) steps.push_back(step["stepId"]);
    return steps;
  }

  fs::path dir_;
  std::unique_ptr<FortressTutorial> tutorial_;
  std::unique_ptr<ApiDispatcher> api_;
  // One "user id, space, tutorial id" text per callback, such as "1001 tutorial_001".
  std::vector<std::string> completed_;
};

TEST_F(FortressTutorialTest, StepsAreKeptPerAccountOnceEachAndSurviveARestart) {
  Open();
  EXPECT_TRUE(Steps("a").empty());
  EXPECT_TRUE(Step("a", "first_battle")["success"]);
  // The repeat succeeds but must not add a second entry, which the list of two steps below
  // confirms.
  const Json again = Step("a", "first_battle");
  EXPECT_TRUE(again["success"]);
  // The field names of the mapping are taken as well as the JSON names.
  EXPECT_TRUE(Call("TutorialStepCompleteRequest", "a", {{"tutorial_id", "tutorial_001"}, {"step_id", "opening_movie"}})
                  ["success"]);
  // The order is that of the reports: "first_battle" came first, although the tutorial starts with
  // "opening_movie".
  EXPECT_EQ(Steps("a"), (std::vector<std::string>{"first_battle", "opening_movie"}));
  EXPECT_TRUE(Steps("b").empty());

  Open();  // a new server on the same data directory
  EXPECT_EQ(Steps("a"), (std::vector<std::string>{"first_battle", "opening_movie"}));
  // Without an id only tutorials begun are listed, so the single entry also shows that the stored
  // state was found again.
  const Json all = Call("TutorialProgressGetRequest", "a");
  ASSERT_EQ(all["progresses"].size(), 1u);
  EXPECT_FALSE(all["progresses"][0]["completedSteps"][0]["completedAt"].get<std::string>().empty());
}

TEST_F(FortressTutorialTest, RefusesWhatItDoesNotKnowAndCompletesOnlyAfterEveryStep) {
  Open();
  struct Case {
    Json answer;
    const char* what;
  };
  // The calls run while the list is built, before the first check. The completion is refused
  // because none of the reports before it stored a step.
  for (const Case& c : {Case{Step("a", "castle_upgrade"), "a step id in the wrong word order"},
                        Case{Step("a", "opening_movie", "tutorial_999"), "an unknown tutorial"},
                        Case{Step("nobody", "opening_movie"), "no account"},
                        Case{Call("TutorialCompleteRequest", "a", {{"tutorialId", "tutorial_001"}}), "steps left"}}) {
    EXPECT_FALSE(c.answer["success"]) << c.what;
    EXPECT_FALSE(c.answer["note"].get<std::string>().empty()) << c.what;
  }
  // The refused reports left no step behind, and the refused completion did not reach the
  // callback.
  EXPECT_TRUE(Steps("a").empty());
  EXPECT_TRUE(completed_.empty());

  for (const char* step : {"opening_movie", "first_battle", "upgrade_castle", "defend_skyland"}) Step("a", step);
  const Json done = Call("TutorialCompleteRequest", "a", {{"tutorialId", "tutorial_001"}});
  ASSERT_TRUE(done["success"]) << done;
  EXPECT_TRUE(done["progress"].contains("completedAt"));
  // Exactly one entry: the earlier refusal added none and the completion added one, under the
  // account of token "a".
  EXPECT_EQ(completed_, (std::vector<std::string>{"1001 tutorial_001"}));
}

}  // namespace
}  // namespace hv::devserver
