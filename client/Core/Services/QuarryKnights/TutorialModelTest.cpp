/*
 * Checks the tutorial from its id mapping up to the whole flow. The first two tests work on plain
 * values and parsed answers; those on the fixture send real requests to a development server and
 * compare what it received and stored with what the client reads back. The flow test is one story
 * in three runs, each starting from the steps the server kept from the run before, so its parts
 * can't be reordered.
 */
#include "Core/Services/QuarryKnights/TutorialData.h"
#include "Core/Services/QuarryKnights/TutorialFlow.h"
#include "Core/Services/QuarryKnights/TutorialModel.h"
#include "Core/Services/QuarryKnights/TutorialService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::Json;
using Steps = std::vector<TutorialStep>;

TEST(TutorialDataTest, MapsTheFourStepsToTheirIdsAndEverythingElseToNothing) {
  struct Case {
    TutorialStep step;
    const char* id;
  };
  for (const Case& c : {Case{TutorialStep::OpeningMovie, "opening_movie"}, Case{TutorialStep::FirstBattle, "first_battle"},
                        Case{TutorialStep::CastleUpgrade, "upgrade_castle"},
                        Case{TutorialStep::DefendSkyland, "defend_skyland"}}) {
    EXPECT_EQ(TutorialData::ToString(c.step), c.id);
    EXPECT_EQ(TutorialData::ToStep(c.id), c.step) << c.id;
  }
  EXPECT_EQ(TutorialData::ToString(TutorialStep::None), "");
  EXPECT_EQ(TutorialData::ToString(TutorialStep::Complete), "");
  EXPECT_EQ(TutorialData::ToString(static_cast<TutorialStep>(7)), "");
  // The match is exact: swapped words, the empty text, other capitals and a trailing space each
  // give None.
  for (const char* id : {"castle_upgrade", "", "Opening_Movie", "opening_movie "}) {
    EXPECT_EQ(TutorialData::ToStep(id), TutorialStep::None) << '"' << id << '"';
  }
}

TEST(TutorialModelTest, ReadsTheStepsOfTheFirstEntryOfItsOwnTutorialOnly) {
  struct Case {
    const char* answer;
    Steps steps;
  };
  for (const Case& c : {
           Case{R"({"success":true,"progresses":[{"tutorialId":"tutorial_002","completedSteps":[{"stepId":"first_battle"}]}]})",
                {}},
           Case{R"({"success":true,"progresses":[{"tutorialId":"tutorial_001"}]})", {}},
           Case{R"({"success":true})", {}},
           // Twice, unknown, and without times: read once, dropped, read normally.
           Case{R"({"progresses":[{"tutorialId":"tutorial_001","completedSteps":[{"stepId":"first_battle"},
                 {"stepId":"castle_upgrade"},{"stepId":"first_battle","completedAt":"2026-01-01T00:00:00Z"},
                 {"stepId":"opening_movie"}]}]})",
                {TutorialStep::FirstBattle, TutorialStep::OpeningMovie}},
           // The field names of the mapping parse as the JSON names do.
           Case{R"({"progresses":[{"tutorial_id":"tutorial_001","completed_steps":[{"step_id":"upgrade_castle"}]}]})",
                {TutorialStep::CastleUpgrade}},
           // Only the first entry of the tutorial counts.
           Case{R"({"progresses":[{"tutorialId":"tutorial_001","completedSteps":[{"stepId":"defend_skyland"}]},
                 {"tutorialId":"tutorial_001","completedSteps":[{"stepId":"opening_movie"}]}]})",
                {TutorialStep::DefendSkyland}},
       }) {
    // The answers go through the service's own parser, so the JSON names, missing fields and
    // unknown ids are tested as they would arrive.
    const auto response = ProtoAPIService::ToResponse<proto::TutorialProgressGetResponse>(c.answer);
    EXPECT_EQ(TutorialModel::CompletedStepsOf(response), c.steps) << c.answer;
  }
}

// Gives the tests the registered services and two views of the server's state: the steps done, and
// the ids of the tutorials completed.
class TutorialProgressTest : public testing::SessionFixture {
 protected:
  static ProtoAPIService* Api() { return ServiceLocator::Get<ProtoAPIService>(); }
  static TutorialService* Tutorial() { return ServiceLocator::Get<TutorialService>(); }
  Steps CompletedSteps() { return Await(TutorialModel::GetCompletedSteps(Api())); }
  std::vector<std::string> CompletedTutorialIds() {
    // A new user detail is fetched first; the latest one held by the client could be older than
    // the reports just sent.
    Await(AreaInformationService::GetUserInfo());
    const auto& ids = AreaInformationService::LatestUserInfo()->functions().tutorial().completedids();
    return {ids.begin(), ids.end()};
  }
  // A runner that ends its step at once, noting it.
  TutorialFlow::StepRunner Noting(Steps& ran) {
    // The lambda holds `ran` by reference, so the test's list must outlive the run. The coroutine
    // reads that capture from the lambda object, which the flow's own runner map keeps alive.
    return [&ran](TutorialStep step, engine::CancellationToken) -> engine::Task<bool> {
      ran.push_back(step);
      co_return true;
    };
  }
};

TEST_F(TutorialProgressTest, TheProgressReadsBackWhatTheStepReportsStoredAfterAServerRestart) {
  SignUp("Mika");
  EXPECT_TRUE(CompletedSteps().empty());
  EXPECT_EQ(LastData("TutorialProgressGetRequest")["tutorialId"], "tutorial_001");

  // The later step is reported first, so that the order read back below can be told from the order
  // of the enum.
  Await(TutorialModel::SendTutorialStepCompleteAsync(Api(), TutorialStep::CastleUpgrade));
  Await(TutorialModel::SendTutorialStepCompleteAsync(Api(), TutorialStep::OpeningMovie));
  const Json sent = LastData("TutorialStepCompleteRequest");
  EXPECT_EQ(sent["tutorialId"], "tutorial_001");
  EXPECT_EQ(sent["stepId"], "opening_movie");
  // The model sets only the tutorial and step ids; "basic" is added on the way out by the request
  // service.
  EXPECT_TRUE(sent.contains("basic"));

  RestartServer();
  // Read after the restart, the steps must come from what the server stored, in the order they
  // were reported.
  EXPECT_EQ(CompletedSteps(), (Steps{TutorialStep::CastleUpgrade, TutorialStep::OpeningMovie}));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

TEST_F(TutorialProgressTest, TheFlowRunsTheStepsLeftInOrderStopsWhereTheGameHasNoPartAndCompletesAtTheEnd) {
  SignUp("Mika");
  // A step done out of order: the flow has to run step 1 and then skip step 2, for which the first
  // run has no runner.
  Await(TutorialModel::SendTutorialStepCompleteAsync(Api(), TutorialStep::FirstBattle));

  // Today's tutorial scene has only its opening: the run stops at the castle upgrade.
  Steps ran;
  std::map<TutorialStep, TutorialFlow::StepRunner> opening{{TutorialStep::OpeningMovie, Noting(ran)}};
  TutorialFlow::Result first = Await(TutorialFlow::RunAsync(Api(), Tutorial(), opening, {}));
  EXPECT_EQ(ran, Steps{TutorialStep::OpeningMovie});
  EXPECT_EQ(first.stoppedAt, TutorialStep::CastleUpgrade);
  EXPECT_FALSE(first.completed);
  EXPECT_EQ(ServiceLocator::Get<TutorialService>()->Step(), static_cast<int>(TutorialStep::CastleUpgrade));
  // The flow does not wait for its reports when it stops early, so the test waits: one report was
  // sent directly above and one by the flow, two in all.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("TutorialStepCompleteRequest") == 2; }));
  EXPECT_EQ(CompletedSteps(), (Steps{TutorialStep::FirstBattle, TutorialStep::OpeningMovie}));
  EXPECT_EQ(CountOf("TutorialCompleteRequest"), 0);

  // A battle that is cancelled is not reported and ends the run at it.
  ran.clear();
  std::map<TutorialStep, TutorialFlow::StepRunner> runners;
  // Runners are given for finished steps too; a step run again would show up in `ran`.
  for (TutorialStep step : {TutorialStep::OpeningMovie, TutorialStep::FirstBattle, TutorialStep::CastleUpgrade}) {
    runners[step] = Noting(ran);
  }
  runners[TutorialStep::DefendSkyland] = [&ran](TutorialStep step, engine::CancellationToken) -> engine::Task<bool> {
    ran.push_back(step);
    co_return false;
  };
  TutorialFlow::Result cancelled = Await(TutorialFlow::RunAsync(Api(), Tutorial(), runners, {}));
  // The test's list has DefendSkyland because its runner was called. It returned false, so the
  // flow did not report it.
  EXPECT_EQ(ran, (Steps{TutorialStep::CastleUpgrade, TutorialStep::DefendSkyland}));
  EXPECT_EQ(cancelled.stoppedAt, TutorialStep::DefendSkyland);
  EXPECT_TRUE(CompletedTutorialIds().empty());

  ran.clear();
  runners[TutorialStep::DefendSkyland] = Noting(ran);
  TutorialFlow::Result done = Await(TutorialFlow::RunAsync(Api(), Tutorial(), runners, {}));
  // Only the last step is left: CastleUpgrade was reported by the run before, while the cancelled
  // battle was not and so runs again.
  EXPECT_EQ(ran, Steps{TutorialStep::DefendSkyland});
  EXPECT_TRUE(done.completed);
  EXPECT_EQ(ServiceLocator::Get<TutorialService>()->Step(), static_cast<int>(TutorialStep::Complete));
  // The server took the completion: the next start goes past the tutorial.
  EXPECT_EQ(CompletedTutorialIds(), std::vector<std::string>{"tutorial_001"});
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

}  // namespace
}  // namespace hv
