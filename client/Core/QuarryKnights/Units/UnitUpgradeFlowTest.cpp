// The unit upgrade list and dialog against the development server, tapped through as a
// player would: what the screens show and take is what the server decided.
#include "Core/QuarryKnights/QuarryKnightsBindings.h"
#include "Localize/StandInLocalizationService.h"
#include "Core/QuarryKnights/Units/UnitUpgradeListPresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradePresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"
#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/QuarryKnights/Widgets/QKDialogTestSupport.h"
#include "Core/QuarryKnights/Fortress/WorkerShortageDialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv {
namespace {

using Pair = QKUserDataService::Pair;
using engine::testing::AdvanceSeconds;
using engine::testing::RunUntilReal;

// A rewarded video the player always watches to its end.
class WatchedVideos final : public IRewardedVideoAds {
 public:
  bool HasRewardedVideoAd() override { return true; }
  // The argument is ignored and the task finishes without waiting, so the code after the video
  // runs as soon as it is awaited.
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string>) override {
    ++shown;
    co_return true;
  }
  // Lets a test prove that a video was really asked for, and how often.
  int shown = 0;
};

// Shared steps for the tests below: a signed-up player with master data loaded and the dialogs
// registered, and helpers that open the list and a cell's dialog through the same taps a player
// makes.
class UnitUpgradeFlowTest : public testing::SessionFixture {
 protected:
  UnitUpgradeFlowTest() : SessionFixture(BindFortressServices) {}

  void SetUp() override {
    SessionFixture::SetUp();
    SignUp("Smith");
    // The upgrade steps, costs and rarities are looked up in this data, so it has to be there
    // before a list is opened or a rule is asked.
    Await(ServiceLocator::Get<QKMasterDataService>()->GetAndCacheMasterData());
    qk_dialogs::RegisterForTests();
  }
  void TearDown() override {
    AdvanceSeconds(1.0);
    SessionFixture::TearDown();
  }

  QKUserDataService* User() { return ServiceLocator::Get<QKUserDataService>(); }
  UserAssetService* Assets() { return ServiceLocator::Get<UserAssetService>(); }

  // Failures are recorded with EXPECT and reported as nullptr, since ASSERT can only be used in
  // functions that return void. Callers therefore assert on the result.
  UnitUpgradeListDialog* OpenList() {
    auto* list = Await(ServiceLocator::Get<DialogService>()->LoadDialogAsync<UnitUpgradeListDialog>(nullptr, {}));
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return nullptr;
    list->Show();
    auto* presenter = list->object().GetComponent<UnitUpgradeListPresenter>();
    // Rows are built only after the server's listing has arrived, so looking for a cell before
    // IsLoaded would find none.
    EXPECT_TRUE(RunUntilReal([&] { return presenter->IsLoaded(); }));
    AdvanceSeconds(1.0);
    return list;
  }
  // Taps a cell; the upgrade dialog it opens, shown.
  UnitUpgradeDialog* OpenCell(const std::string& assetId) {
    ui.Click(ui.FindByName("Cell_" + assetId));
    UnitUpgradeDialog* dialog = nullptr;
    // The lambda fills in dialog while it polls. If the wait times out, dialog is still nullptr
    // and the caller's ASSERT ends the test.
    EXPECT_TRUE(RunUntilReal([&] {
      auto* o = Active("UnitUpgradeDialog");
      dialog = o ? o->GetComponent<UnitUpgradeDialog>() : nullptr;
      return dialog != nullptr;
    }));
    AdvanceSeconds(1.0);
    return dialog;
  }
  // Turns the driver's exception for a name it cannot find into nullptr, so that absence can be
  // polled for and compared like any other result.
  engine::SceneObject* Active(const std::string& name) {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  // Read from the records the cells hold, not from the labels, in the order the rows are shown.
  std::vector<std::string> CellIds(const UnitUpgradeListDialog& list) {
    std::vector<std::string> ids;
    for (const auto& cell : list.Cells()) ids.push_back(cell->CurrentData().asset.assetid());
    return ids;
  }

  engine::UiTestDriver ui;
};

TEST_F(UnitUpgradeFlowTest, AnUpgradeStartsAndFinishesNowAtTheServersPricesAndTheCellLevelRises) {
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  // No tab has been tapped yet, so the tab is empty and the list holds both types.
  EXPECT_EQ(CellIds(*list).size(), Assets()->Assets().at("character").size() + Assets()->Assets().at("weapon").size());
  ui.Click(ui.FindByName("CharacterTab"));
  // A weapon left behind by the tab filter would not be found among the characters and would be
  // named in the failure message.
  for (const auto& id : CellIds(*list)) EXPECT_EQ(Assets()->Find("character", id) != nullptr, true) << id;
  ASSERT_NE(list->FindCell("ch_001"), nullptr);
  EXPECT_EQ(list->FindCell("ch_001")->LevelText(), "Lv.1");
  EXPECT_TRUE(list->FindCell("ch_001")->CanUpgradeShown());

  // Taken before the first tap, so later checks compare differences and do not depend on what a
  // new player starts with.
  const std::int32_t purple = User()->Purple().Value();
  const std::int32_t gems = User()->Gems().Value();
  // The expected step comes from the same rules and master data the dialog uses, for level 1, so
  // no cost is written into the test.
  const auto step = unit_upgrade::NextStep(*ServiceLocator::Get<QKMasterDataService>(),
                                           unit_upgrade::RarityOf(*ServiceLocator::Get<QKMasterDataService>(),
                                                                  *Assets()->Find("character", "ch_001")),
                                           1);
  ASSERT_TRUE(step.has_value());
  // The names must be in place before the dialog opens: its title and cost line are written when
  // it receives the record, not looked up again each frame.
  StandInLocalizationService::Install().SetTable(
      {{"QK_NAME_ch_001", "Quarry Knight"}, {"QK_NAME_purple", "Purple crystals"}, {"QK_MAX_LEVEL", "Max"}});
  auto* dialog = OpenCell("ch_001");
  ASSERT_NE(dialog, nullptr);
  // Named as the language tables name them, not by their ids.
  EXPECT_EQ(dialog->TitleText(), "Quarry Knight  Lv.1");
  EXPECT_NE(dialog->NextLevelText().find(std::to_string(step->upgradecost()) + " Purple crystals"), std::string::npos)
      << dialog->NextLevelText();
  EXPECT_FALSE(dialog->IsUpgradingShown());

  ui.Click(ui.FindByName("UpgradeButton"));
  // The wait is on the asset store, which changes only when the reply has been taken in. The short
  // advance after it gives the presenters frames to redraw.
  ASSERT_TRUE(RunUntilReal([&] { return Assets()->Find("character", "ch_001")->isupgrading(); }));
  AdvanceSeconds(0.1);
  EXPECT_EQ(User()->Purple().Value(), purple - step->upgradecost()) << "the server's cost, as shown";
  // The pair is free workers, then all workers: one of the two is now busy.
  EXPECT_EQ(User()->Worker().Value(), (Pair{1, 2}));
  EXPECT_TRUE(dialog->IsUpgradingShown());
  EXPECT_NE(dialog->RemainingText(), "0:00:00");
  ASSERT_NE(list->FindCell("ch_001"), nullptr);
  // The store's change rebuilt the row with an empty countdown, so text here shows that the list's
  // per-frame update has reached the new cell.
  EXPECT_FALSE(list->FindCell("ch_001")->CountdownText().empty()) << "the list counts down too";
  EXPECT_FALSE(list->FindCell("ch_001")->CanUpgradeShown());

  auto* presenter = dialog->object().GetComponent<UnitUpgradePresenter>();
  // The price depends on the time left, so it is read just before the tap and not fixed in the
  // test.
  const std::int32_t price = presenter->UpgradeNowCost();
  ASSERT_GT(price, 0);
  ui.Click(ui.FindByName("UpgradeNowButton"));
  ASSERT_TRUE(RunUntilReal([&] { return !Assets()->Find("character", "ch_001")->isupgrading(); }));
  AdvanceSeconds(1.0);
  // The fallback of -1 can never equal the positive price, so a request without the field fails
  // here too.
  EXPECT_EQ(LastData("UserAssetUpgradeNowRequest").value("expendCost", -1), price);
  EXPECT_EQ(User()->Gems().Value(), gems - price);
  EXPECT_EQ(User()->Worker().Value(), (Pair{2, 2}));
  EXPECT_EQ(Active("UnitUpgradeDialog"), nullptr) << "closes once the queue reports its asset finished";
  // Looked up again because the list was rebuilt in the meantime, and cell pointers taken earlier
  // point at destroyed rows.
  ASSERT_NE(list->FindCell("ch_001"), nullptr);
  EXPECT_EQ(list->FindCell("ch_001")->LevelText(), "Lv.2");
  EXPECT_EQ(list->FindCell("ch_001")->CountdownText(), "");

  // The experience the upgrade gave is the player's once the dialog has closed, as
  // the server holds it.
  const std::int32_t exp = User()->Level().Value().second;
  Await(AreaInformationService::GetUserInfo());
  EXPECT_EQ(User()->Level().Value().second, exp);
  EXPECT_EQ(User()->Gems().Value(), gems - price);
  EXPECT_EQ(User()->Purple().Value(), purple - step->upgradecost());
}

TEST_F(UnitUpgradeFlowTest, WithNoFreeWorkerTheShortageDialogShowsAndNothingIsSent) {
  auto* upgrades = ServiceLocator::Get<AssetUpgradeService>();
  // Both workers are taken through the service, without any dialog, so that only the third upgrade
  // goes through the screens.
  ASSERT_TRUE(Await(upgrades->UpgradeAsync("ch_001")).success());
  ASSERT_TRUE(Await(upgrades->UpgradeAsync("wp_001")).success());
  ASSERT_EQ(User()->Worker().Value(), (Pair{0, 2}));
  // Blue is the balance that pays for weapons, so it is the one a wrongly sent request would
  // lower.
  const std::int32_t blue = User()->Blue().Value();

  ASSERT_NE(OpenList(), nullptr);
  ui.Click(ui.FindByName("WeaponTab"));
  auto* dialog = OpenCell("wp_002");
  ASSERT_NE(dialog, nullptr);
  // The two upgrades above have already been counted, so the check is against this number and not
  // against zero.
  const int sent = CountOf("UserAssetUpgradeRequest");
  ui.Click(ui.FindByName("UpgradeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return Active("WorkerShortageDialog") != nullptr; }));
  // Gives a request that should not exist time to go out and be counted before the comparison.
  AdvanceSeconds(1.0);
  EXPECT_EQ(CountOf("UserAssetUpgradeRequest"), sent);
  EXPECT_EQ(User()->Blue().Value(), blue);
  EXPECT_NE(Active("UnitUpgradeDialog"), nullptr) << "the upgrade dialog stays";
  ui.Click(ui.FindByName("OkButton"));
  AdvanceSeconds(1.0);
  EXPECT_EQ(Active("WorkerShortageDialog"), nullptr);
}

TEST_F(UnitUpgradeFlowTest, AWatchedAdvertisementShortensTheRunningUpgradeAndTheDialogStays) {
  auto* videos = new WatchedVideos();
  ServiceLocator::Add<IRewardedVideoAds>(videos);
  ASSERT_NE(OpenList(), nullptr);
  auto* dialog = OpenCell("wp_001");
  ASSERT_NE(dialog, nullptr);
  ui.Click(ui.FindByName("UpgradeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return Assets()->Find("weapon", "wp_001")->isupgrading(); }));
  AdvanceSeconds(0.1);
  const auto endBefore = Assets()->Find("weapon", "wp_001")->upgradeendat().seconds();
  // Counted before the tap, as the baseline for the wait below.
  const int reductions = CountOf("UserAssetUpgradeReduceTimeRequest");

  ui.Click(ui.FindByName("ReduceTimeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return CountOf("UserAssetUpgradeReduceTimeRequest") > reductions; }));
  // A request sent is not yet a reply taken in, so a second wait looks for the earlier end time in
  // the store.
  ASSERT_TRUE(RunUntilReal([&] { return Assets()->Find("weapon", "wp_001")->upgradeendat().seconds() < endBefore; }));
  AdvanceSeconds(0.1);
  EXPECT_EQ(videos->shown, 1);
  EXPECT_NE(Active("UnitUpgradeDialog"), nullptr);
  auto* presenter = dialog->object().GetComponent<UnitUpgradePresenter>();
  // The presenter keeps its own copy of the record. If it did not take the one from the reply, it
  // would go on counting to the old end.
  EXPECT_EQ(presenter->Asset().upgradeendat().seconds(), Assets()->Find("weapon", "wp_001")->upgradeendat().seconds())
      << "the dialog counts down to the shortened end";
}

TEST_F(UnitUpgradeFlowTest, ARefusedUpgradeClosesTheDialogAndTakesNothing) {
  // Replaces the server's answer for this command only; everything up to the tap on the upgrade
  // button runs as usual.
  Server().Api().RegisterCommand("UserAssetUpgradeRequest", [](const devserver::Json&) {
    return devserver::Json{{"success", false}, {"note", "not now"}};
  });
  const std::int32_t purple = User()->Purple().Value();
  const auto workers = User()->Worker().Value();
  ASSERT_NE(OpenList(), nullptr);
  ASSERT_NE(OpenCell("ch_001"), nullptr);
  ui.Click(ui.FindByName("UpgradeButton"));
  // The refusal has no message of its own to wait for; the dialog closing is the sign that the
  // reply was handled.
  ASSERT_TRUE(RunUntilReal([&] { return Active("UnitUpgradeDialog") == nullptr; }));
  EXPECT_EQ(User()->Purple().Value(), purple);
  EXPECT_EQ(User()->Worker().Value(), workers);
  EXPECT_FALSE(Assets()->Find("character", "ch_001")->isupgrading());
}

TEST_F(UnitUpgradeFlowTest, TheCanUpgradeMarkFollowsTheBalanceThatPaysForTheStep) {
  // Sample steps: rarity r, level l costs 100 * r * l; level 5 has no next step.
  struct Case {
    std::int32_t purple, blue, rarity, level;
    const char* type;
    bool can;
  };
  // Traced: rarity 1 at level 1 costs 100, so 100 purple is just enough and 99 is not, even with
  // 1000 blue. A rarity 1 weapon at level 2 costs 200, one more than the 199 blue held; rarity 3
  // at level 2 costs 600, paid exactly. The last three have plenty of both but no step to pay for:
  // the last level, a type that is neither character nor weapon, and a rarity without steps.
  for (const Case& c : {Case{100, 0, 1, 1, "character", true}, Case{99, 1000, 1, 1, "character", false},
                        Case{1000, 199, 1, 2, "weapon", false}, Case{0, 600, 3, 2, "weapon", true},
                        Case{100000, 100000, 1, 5, "character", false}, Case{1000, 1000, 1, 1, "facility", false},
                        Case{1000, 1000, 9, 1, "character", false}}) {
    // The balances are set directly on the client, as the rule reads nothing from the server.
    User()->SetPurple(c.purple);
    User()->SetBlue(c.blue);
    EXPECT_EQ(unit_upgrade::GetCanUpgrade(*ServiceLocator::Get<QKMasterDataService>(), *User(), c.rarity, c.level,
                                          c.type),
              c.can)
        << c.type << " rarity " << c.rarity << " level " << c.level;
  }
}

}  // namespace
}  // namespace hv
