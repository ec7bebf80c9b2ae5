/*
 * Tests the prize display handshake frame by frame, with a fixture playing the display, and then
 * the listing and claiming of presents against the development server. The handshake tests move
 * the flag by hand and run frames in between, because a waiter sees a change only when it tests
 * the flag. Completion alone doesn't mean success: a cancelled task is completed too, and its
 * error appears when the result is read.
 */
#include "Core/Services/Reward/RewardService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hv {
namespace {

// Quantities count up from 1; zero items give the empty box that the fixture completes at once.
proto::PrizeBox BoxWithItems(int items) {
  proto::PrizeBox box;
  box.set_prizeboxid("box");
  for (int i = 0; i < items; ++i) box.add_prizeitems()->set_quantity(i + 1);
  return box;
}

// The prize display's side of the handshake: it records each box and completes an empty
// one at once, as the real display does.
class PrizeDisplayTest : public ::testing::Test {
 protected:
  PrizeDisplayTest() {
    rewards_->OnShowPrizeRequested()
        .Subscribe([this](const proto::PrizeBox& box) {
          shown_.push_back(box.prizeboxid());
          // Runs inside ShowPrizeDisplay, after the flag was raised, so the flag is down again
          // when that call returns.
          if (box.prizeitems_size() == 0) rewards_->SetPrizeDisplayCompleted();
        })
        .AddTo(subscriptions_);
  }

  engine::testing::TestLoop loop_;
  testing::ServiceLocatorTestScope services_;
  RewardService* rewards_ = ServiceLocator::Get<RewardService>();
  engine::CompositeDisposable subscriptions_;
  std::vector<std::string> shown_;
};

TEST_F(PrizeDisplayTest, AWaitStartedBeforeTheRequestWaitsForTheDisplayToBeginAndThenToFinish) {
  auto waiting = rewards_->WaitForPrizeDisplayCompletion({});
  // The flag has been down from the start, which must not be taken for a finished display.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(waiting.IsCompleted());

  rewards_->ShowPrizeDisplay(BoxWithItems(2));
  EXPECT_TRUE(rewards_->IsPrizeShowing());
  EXPECT_EQ(shown_, std::vector<std::string>{"box"});
  engine::testing::RunFrames(3);
  EXPECT_FALSE(waiting.IsCompleted()) << "the display has begun but not finished";

  rewards_->SetPrizeDisplayCompleted();
  engine::testing::RunFrames(1);
  ASSERT_TRUE(waiting.IsCompleted());
  // Throws if the wait ended with an error, which IsCompleted would not show.
  waiting.Result();
}

// Covers both ways a display can end before the wait starts; in either case the old completion
// must not release the new waiter.
TEST_F(PrizeDisplayTest, AWaitStartedAfterADisplayHasCompletedWaitsForTheNextOne) {
  const std::vector<std::pair<const char*, std::function<void()>>> completedBefore = {
      {"a display the player tapped through", [this] {
         rewards_->ShowPrizeDisplay(BoxWithItems(1));
         engine::testing::RunFrames(2);
         rewards_->SetPrizeDisplayCompleted();
       }},
      {"an empty box, completed at once", [this] {
         rewards_->ShowPrizeDisplay(BoxWithItems(0));
         EXPECT_FALSE(rewards_->IsPrizeShowing()) << "cleared before ShowPrizeDisplay returned";
       }},
  };
  for (const auto& [what, complete] : completedBefore) {
    complete();
    auto waiting = rewards_->WaitForPrizeDisplayCompletion({});
    engine::testing::RunFrames(5);
    EXPECT_FALSE(waiting.IsCompleted()) << what;
    rewards_->ShowPrizeDisplay(BoxWithItems(1));
    // Lets the waiter see the raised flag before it is lowered again; without these frames it
    // would still be waiting for a display to begin.
    engine::testing::RunFrames(2);
    rewards_->SetPrizeDisplayCompleted();
    engine::testing::RunFrames(1);
    EXPECT_TRUE(waiting.IsCompleted()) << what;
  }
}

TEST_F(PrizeDisplayTest, CancellingEitherWaitCompletesTheCallWithoutAnError) {
  // 0: cancelled before the call; 1: during the wait for the display to begin; 2: while it shows.
  for (int phase : {0, 1, 2}) {
    // Each phase starts with the flag down, so that the wait begins in its first half.
    rewards_->SetPrizeDisplayCompleted();
    engine::CancellationTokenSource cancel;
    if (phase == 0) cancel.Cancel();
    auto waiting = rewards_->WaitForPrizeDisplayCompletion(cancel.Token());
    engine::testing::RunFrames(2);
    if (phase == 2) {
      rewards_->ShowPrizeDisplay(BoxWithItems(1));
      engine::testing::RunFrames(2);
    }
    cancel.Cancel();
    // One frame is enough in phase 1 as well, although the call still has its second wait to pass
    // after the first is cancelled.
    engine::testing::RunFrames(1);
    ASSERT_TRUE(waiting.IsCompleted()) << phase;
    EXPECT_NO_THROW(waiting.Result()) << phase;
  }
  // With no display at all, only the service's end stops a waiter, as a cancellation.
  rewards_->ShowPrizeDisplay(BoxWithItems(1));
  // The flag is up and nothing lowers it, so this call passes the first wait and stays in the
  // second; its default token never cancels it.
  auto orphaned = rewards_->WaitForPrizeDisplayCompletion({});
  engine::testing::RunFrames(3);
  // Disposes the service, which cancels its lifetime token; the waiter ends without another frame
  // being run.
  ServiceLocator::Shutdown();
  ASSERT_TRUE(orphaned.IsCompleted());
  EXPECT_THROW(orphaned.Result(), engine::OperationCanceledException);
}

// The present box against the development server.
class PresentBoxTest : public testing::SessionFixture {
 protected:
  RewardService* rewards_ = ServiceLocator::Get<RewardService>();
};

TEST_F(PresentBoxTest, AClaimedPresentOpensItsPrizeBoxOnceAndOtherAccountsPresentsAreRefused) {
  // Another account's present first, through the API as its own device would.
  const std::string other = SignUpTestUser("other");
  ASSERT_FALSE(other.empty());
  // Sent as raw JSON with the other account's token, so the list belongs to that account and not
  // to the client's own session.
  const devserver::Json othersList = devserver::Json::parse(
      PostApi(devserver::Json{{"command", "PresentListRequest"}, {"data", {{"basic", {{"atoken", other}}}}}}.dump())
          .Body());
  const int othersPresent = othersList["presents"][0]["id"];

  // From here on the service's requests run as this second account, which doesn't own the present
  // picked above.
  SignUp("Mika");
  proto::PresentListResponse listed = Await(rewards_->GetPresentList());
  ASSERT_TRUE(listed.success()) << listed.note();
  ASSERT_EQ(listed.presents_size(), 3);
  // Refers into the first list, which later requests don't change, so its id stays usable after
  // the claim.
  const proto::Present& coins = listed.presents(0);
  EXPECT_FALSE(coins.received());
  EXPECT_GT(coins.expireat().seconds(), 0);

  proto::PresentClaimResponse claimed = Await(rewards_->GetPresent(coins.id()));
  ASSERT_TRUE(claimed.success()) << claimed.note();
  ASSERT_EQ(claimed.prizebox().prizeitems_size(), 1);
  EXPECT_EQ(claimed.prizebox().prizeitems(0).quantity(), 500);
  EXPECT_EQ(claimed.prizebox().prizeboxtype(), proto::WOOD);
  // Asks for a new list, since the one held above still shows the state before the claim.
  EXPECT_TRUE(Await(rewards_->GetPresentList()).presents(0).received());
  EXPECT_EQ(LastData("PresentClaimRequest")["presentId"], coins.id());

  // Refusals come back as answers, their notes shown by the API layer.
  shown_.clear();
  // The order matters for the notes expected below: first the present already claimed, then the
  // other account's, which is answered as if it didn't exist.
  for (const int presentId : {coins.id(), othersPresent}) {
    proto::PresentClaimResponse refused = Await(rewards_->GetPresent(presentId));
    EXPECT_FALSE(refused.success()) << presentId;
    // A refusal carries no box, so there is nothing to hand to the prize display.
    EXPECT_FALSE(refused.has_prizebox()) << presentId;
  }
  EXPECT_EQ(shown_, (std::vector<std::string>{"this present has already been received", "no such present"}));
}

}  // namespace
}  // namespace hv
