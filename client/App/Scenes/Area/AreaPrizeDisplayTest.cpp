// The prize display in the area scene against the development server: a claimed
// present's box shows over the plaza and the present box and is tapped through to its end.
#include "App/AppShellTestSupport.h"
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayPresenter.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayView.h"

#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

class AreaPrizeDisplayTest : public SignedInShellFixture {
 protected:
  AreaPrizeDisplayTest() : SignedInShellFixture("prize-test-token", 7101, "Pia") {}

  // Waits up to 30 seconds of real time, since the reply comes from a server. A timeout is
  // recorded as a failure, but Result is still asked for.
  template <class T>
  T Await(engine::Task<T>& task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(30)));
    return task.Result();
  }
  void Tap() {
    // Goes through a click at the UI rather than a call to the presenter, so an object covering
    // the tap area would make the test fail. The second afterwards lets the display move on.
    ui.Click(ui.FindByName("PrizeTapArea"));
    engine::testing::AdvanceSeconds(1.0);
  }

  engine::UiTestDriver ui;
};

TEST_F(AreaPrizeDisplayTest, AClaimedPresentsBoxShowsOverThePlazaAndThePresentBoxAndEndsAfterItsPrize) {
  EnterArea(Built);
  ASSERT_TRUE(Built());
  auto* presenter = Find<QKPrizeDisplayPresenter>();
  ASSERT_NE(presenter, nullptr) << "the area scene has the prize display";
  auto* view = presenter->object().GetComponent<QKPrizeDisplayView>();
  EXPECT_FALSE(view->IsShown());
  // The present box stays open under the display: the taps below must reach the display.
  ServiceLocator::Get<IPresentBoxDialog>()->Open();
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] {
        engine::testing::RunFrames(1);
        // FindByName throws while the dialog is missing; caught here, that means "not yet" and the
        // wait goes on.
        try {
          return ui.FindByName("PresentBoxDialog") != nullptr;
        } catch (const std::exception&) {
          return false;
        }
      },
      std::chrono::seconds(20)));
  engine::testing::AdvanceSeconds(1.0);

  auto* rewards = ServiceLocator::Get<RewardService>();
  auto listing = rewards->GetPresentList({});
  const auto list = Await(listing);
  ASSERT_TRUE(list.success());
  // The test needs an account with at least one present, and claims the first.
  ASSERT_GT(list.presents_size(), 0);
  auto claiming = rewards->GetPresent(list.presents(0).id(), {});
  const auto claimed = Await(claiming);
  ASSERT_TRUE(claimed.success());
  ASSERT_GT(claimed.prizebox().prizeitems_size(), 0);

  // Taken before the display is shown, so that its end cannot come before there is a task to see
  // it.
  auto finished = rewards->WaitForPrizeDisplayCompletion({});
  rewards->ShowPrizeDisplay(claimed.prizebox());
  engine::testing::AdvanceSeconds(1.0);
  ASSERT_TRUE(view->IsShown());
  EXPECT_EQ(view->ChestShown(), QKPrizeDisplayView::ChestSpriteName(claimed.prizebox().prizeboxtype()));
  // Each tap reveals one prize and the next closes the box, so two prizes take three taps. The
  // text reads like "ID x3" for a quantity of 3.
  for (const auto& prize : claimed.prizebox().prizeitems()) {
    Tap();
    EXPECT_EQ(view->PrizeText(), prize.prizeid() + " x" + std::to_string(prize.quantity()));
  }
  // Showing the last prize is not the end: the task must stay open until the closing tap.
  EXPECT_FALSE(finished.IsCompleted());
  Tap();
  EXPECT_FALSE(view->IsShown());
  EXPECT_TRUE(finished.IsCompleted());
  EXPECT_FALSE(rewards->IsPrizeShowing());
}

}  // namespace
}  // namespace hv::testing
