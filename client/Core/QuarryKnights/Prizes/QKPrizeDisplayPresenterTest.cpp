// The prize display against the reward service, tapped through as a player would.
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/QuarryKnights/QuarryKnightsBindings.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;

// The colours are the same for every box; the first test reads the start colour back from the view
// as FF, E9, A8.
proto::PrizeBox Box(const std::string& id, proto::PrizeBoxType type, std::vector<proto::PrizeItem> prizes) {
  proto::PrizeBox box;
  box.set_prizeboxid(id);
  box.set_prizeboxtype(type);
  box.set_startcolor("#FFE9A8");
  box.set_endcolor("#FFB300");
  // add_prizeitems returns a pointer to a new element that the box owns, and the prize is moved
  // into it.
  for (auto& p : prizes) *box.add_prizeitems() = std::move(p);
  return box;
}

proto::PrizeItem Prize(const std::string& type, const std::string& id, int quantity) {
  proto::PrizeItem item;
  item.set_prizetype(type);
  item.set_prizeid(id);
  item.set_quantity(quantity);
  return item;
}

// Runs the real presenter, view and services on a test loop. The members below are built before
// the constructor's body runs, so the loop and the services exist by the time the display is
// added.
class QKPrizeDisplayPresenterTest : public ::testing::Test {
 protected:
  QKPrizeDisplayPresenterTest() {
    // Only gold and gem have names here, so "blue", "purple" and "knight" show their ids and the
    // fallback is tested along with the names.
    StandInLocalizationService::Install().SetTable({{"QK_NAME_gold", "Gold"}, {"QK_NAME_gem", "Gems"}});
    presenter = AddPrizeDisplay(nullptr);
  }

  QKPrizeDisplayView* View() const { return presenter->object().GetComponent<QKPrizeDisplayView>(); }
  RewardService* Rewards() const { return ServiceLocator::Get<RewardService>(); }
  QKUserDataService* Balances() const { return ServiceLocator::Get<QKUserDataService>(); }
  // A tap, then time for any fade it starts.
  void Tap() {
    ui.Click("PrizeDisplay/Panel/PrizeTapArea");
    // One second covers the longest step a tap can start: 0.3 s to fade one box out and 0.3 s to
    // fade the next one in.
    AdvanceSeconds(1.0);
  }
  void Show(const proto::PrizeBox& box) {
    Rewards()->ShowPrizeDisplay(box);
    AdvanceSeconds(1.0);
  }

  // The order matters: members are built from top to bottom and destroyed from bottom to top, so
  // the loop outlives the services and the driver.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindFortressServices};
  engine::UiTestDriver ui;
  QKPrizeDisplayPresenter* presenter = nullptr;
};

// Two prizes take three taps: the first two open them, and the third finds no prize left and
// closes the box.
TEST_F(QKPrizeDisplayPresenterTest, TapsOpenEachPrizeThenTheDisplayEndsAndReportsIt) {
  auto waiting = Rewards()->WaitForPrizeDisplayCompletion({});
  Show(Box("b1", proto::GOLD, {Prize("currency", "gold", 500), Prize("character", "knight", 1)}));
  ASSERT_TRUE(View()->IsShown());
  EXPECT_EQ(View()->ChestShown(), "chest_gold");
  EXPECT_EQ(View()->BackgroundColor(), engine::Color8(0xFF, 0xE9, 0xA8, 0xFF).ToColor());
  EXPECT_EQ(View()->PrizeText(), "");
  EXPECT_EQ(Balances()->Gold().Value(), 0) << "nothing is added before its prize opens";

  Tap();
  EXPECT_EQ(View()->PrizeText(), "Gold x500") << "named by the language tables";
  EXPECT_EQ(Balances()->Gold().Value(), 500);
  Tap();
  EXPECT_EQ(View()->PrizeText(), "knight") << "one of it: no count; no name in the tables: its id";
  EXPECT_TRUE(Rewards()->IsPrizeShowing());
  EXPECT_FALSE(waiting.IsCompleted());

  Tap();
  EXPECT_FALSE(View()->IsShown());
  EXPECT_FALSE(Rewards()->IsPrizeShowing());
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(Balances()->Gold().Value(), 500);
  // A tap where the hidden display was opens nothing again.
  Tap();
  // Were the closed box still open to taps, its gold could be added a second time, to 1000.
  EXPECT_EQ(Balances()->Gold().Value(), 500);
  EXPECT_FALSE(View()->IsShown());
}

TEST_F(QKPrizeDisplayPresenterTest, BoxesArrivingWhileOneShowsFollowItInOrder) {
  Show(Box("first", proto::WOOD, {Prize("currency", "gem", 5)}));
  // Sent straight to the service, with no time advanced: the first box is in its Showing phase, so
  // these two only join the queue and the count is 2.
  Rewards()->ShowPrizeDisplay(Box("second", proto::SILVER, {Prize("currency", "blue", 7)}));
  Rewards()->ShowPrizeDisplay(Box("third", proto::GEM_BOX, {Prize("currency", "purple", 9)}));
  EXPECT_EQ(presenter->WaitingCount(), 2u);
  auto waiting = Rewards()->WaitForPrizeDisplayCompletion({});

  std::vector<std::string> seen;
  for (int box = 0; box < 3; ++box) {
    ASSERT_TRUE(View()->IsShown()) << box;
    seen.push_back(View()->ChestShown());
    Tap();  // opens the box's one prize
    seen.push_back(View()->PrizeText());
    EXPECT_FALSE(waiting.IsCompleted()) << "completes only once every box is seen";
    // Taps two, four and six. After the first two of these the next box has faded in by the time
    // Tap returns, which the IsShown check at the top of the loop relies on.
    Tap();  // past the last prize: the next box, or the end
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"chest_wood", "Gems x5", "chest_silver", "blue x7", "chest_gem",
                                            "purple x9"}));
  EXPECT_FALSE(View()->IsShown());
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(presenter->WaitingCount(), 0u);
  EXPECT_EQ(Balances()->Gems().Value(), 5);
  EXPECT_EQ(Balances()->Blue().Value(), 7);
  EXPECT_EQ(Balances()->Purple().Value(), 9);
}

// Covers both kinds of box that show nothing, first with the display idle and then behind a real
// box.
TEST_F(QKPrizeDisplayPresenterTest, ABoxWithNothingToShowFinishesAtOnceOnlyWhenNothingShows) {
  for (const auto& empty : {Box("none", proto::GOLD, {}), Box("untyped", proto::PRIZE_BOX_TYPE_UNSPECIFIED,
                                                                {Prize("currency", "gold", 1)})}) {
    // No time is advanced before the checks, so completion has to come within the call itself.
    Rewards()->ShowPrizeDisplay(empty);
    EXPECT_FALSE(Rewards()->IsPrizeShowing()) << empty.prizeboxid();
    EXPECT_FALSE(presenter->IsShowing()) << empty.prizeboxid();
  }
  Show(Box("real", proto::BRONZE, {Prize("currency", "gold", 3)}));
  Rewards()->ShowPrizeDisplay(Box("none", proto::GOLD, {}));
  EXPECT_TRUE(Rewards()->IsPrizeShowing()) << "an empty box does not end the one showing";
  EXPECT_EQ(presenter->WaitingCount(), 0u);
  Tap();
  Tap();
  EXPECT_FALSE(Rewards()->IsPrizeShowing());
  // 3 and not 4: the untyped box's one gold was skipped along with the box.
  EXPECT_EQ(Balances()->Gold().Value(), 3);
}

TEST_F(QKPrizeDisplayPresenterTest, CurrencyPrizesReachTheBalanceTheirIdNames) {
  // Starts from 10 so that the result, 10 + 5 = 15, tells adding from overwriting.
  Balances()->SetGold(10);
  // "wood" is a currency prize but not one of the four wallet kinds, and the "character" prize has
  // a wallet id but the wrong type; neither may change a balance. The last two prizes add 1 to a
  // balance already at the largest 32-bit value.
  Show(Box("mixed", proto::MYSTERY_BOX,
           {Prize("currency", "gold", 5), Prize("currency", "wood", 100), Prize("character", "gem", 50),
            Prize("currency", "gem", 2147483647), Prize("currency", "gem", 1)}));
  // Five taps open the five prizes and leave the box on screen; balances change as each prize
  // opens, not when the box closes.
  for (int i = 0; i < 5; ++i) Tap();
  EXPECT_EQ(Balances()->Gold().Value(), 15);
  EXPECT_EQ(Balances()->Blue().Value(), 0);
  EXPECT_EQ(Balances()->Purple().Value(), 0);
  // Only currency prizes count, and a huge one stops at the largest balance.
  EXPECT_EQ(Balances()->Gems().Value(), 2147483647);
}

TEST_F(QKPrizeDisplayPresenterTest, ADisplayDestroyedMidShowReleasesItsWaiters) {
  Show(Box("b", proto::GOLD, {Prize("currency", "gold", 1)}));
  // The wait begins while the box is showing, so only the presenter's OnDestroy can complete it:
  // no tap follows.
  auto waiting = Rewards()->WaitForPrizeDisplayCompletion({});
  engine::Destroy(&presenter->object());
  AdvanceSeconds(0.2);
  EXPECT_FALSE(Rewards()->IsPrizeShowing());
  EXPECT_TRUE(waiting.IsCompleted());
}

}  // namespace
}  // namespace hv
