// The fortress island and its facility upgrade dialog against the development server,
// tapped through as a player would: the icon over an upgradable facility opens the
// dialog, whose upgrade and finish-now take what the server decided.
#include "Core/QuarryKnights/QuarryKnightsBindings.h"
#include "Core/QuarryKnights/Fortress/FacilityUpgradePresenter.h"
#include "Core/QuarryKnights/Fortress/FacilityUpgradingEffect.h"
#include "Core/QuarryKnights/Fortress/QKFortressPresenter.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/QuarryKnights/Widgets/DialogFittingTestSupport.h"
#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"
#include "Core/QuarryKnights/Widgets/QKDialogTestSupport.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

using Pair = QKUserDataService::Pair;
using engine::testing::AdvanceSeconds;
using engine::testing::RunUntilReal;

// Gives each test a newly signed-up account with the master data cached and the dialogs
// registered. A test on the sample island then creates the slot objects, loads the world
// information and calls MakeFortress, in that order, since the island is built from what is there
// when it starts.
class FortressTest : public testing::SessionFixture {
 protected:
  FortressTest() : SessionFixture(BindFortressServices) {}

  void SetUp() override {
    SessionFixture::SetUp();
    SignUp("Builder");
    // Has to finish before MakeFortress, because the island takes its slots, kinds and level rows
    // from the master.
    Await(ServiceLocator::Get<QKMasterDataService>()->GetAndCacheMasterData());
    qk_dialogs::RegisterForTests();
  }
  void TearDown() override {
    // Runs a further second of frames while the session still stands, so that work a test left
    // under way, such as a closing dialog, can still reach its services.
    AdvanceSeconds(1.0);
    SessionFixture::TearDown();
  }

  // The island's presenter and view, set up at their start from the master and the
  // current world information.
  QKFortressPresenter* MakeFortress() {
    auto* object = engine::SceneObject::Create("Fortress");
    view = object->AddComponent<QKFortressView>();
    auto* presenter = object->AddComponent<QKFortressPresenter>();
    presenter->SetParts(view, nullptr);
    object->AddComponent<QKFortressLifetimeScope>();  // as the area adds it
    // Runs frames so that the new components start and the island is built; callers look
    // facilities up as soon as this returns.
    AdvanceSeconds(0.1);
    return presenter;
  }
  // The driver throws when it finds no such object. Null instead lets a test poll for a dialog
  // that has yet to open, or expect one to be gone.
  engine::SceneObject* Active(const std::string& name) {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  QKUserDataService* User() { return ServiceLocator::Get<QKUserDataService>(); }

  // Null until MakeFortress sets it, so a test may use it only after that call.
  QKFortressView* view = nullptr;
  engine::UiTestDriver ui;
};

// Sample master: a new account's castle stands at level 1 (its next level costs 300
// gold); the mill's empty slot builds for 50 gold in 120 s; the tower's slot unlocks
// at level 10; the watchtower has no level-0 row, so its empty slot has no facility.
TEST_F(FortressTest, TheIconOverTheMillOpensItsDialogWhoseUpgradeAndFinishNowTakeTheServersPrices) {
  // The slots find their world objects by these names, so the objects are made before the island
  // is.
  for (const char* slot : {"skyland_castle", "skyland_mill_01", "skyland_tower_01", "skyland_watch_01"}) {
    engine::SceneObject::Create(slot);
  }
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  auto* presenter = MakeFortress();
  ASSERT_TRUE(presenter->IsInitialized());
  // Four objects but three facilities: castle, mill and tower. The watchtower's object exists, so
  // its absence comes from the missing row alone.
  ASSERT_EQ(view->Facilities().size(), 3u);
  auto* castle = view->FindFacility("skyland_castle");
  auto* mill = view->FindFacility("skyland_mill_01");
  ASSERT_NE(castle, nullptr);
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(castle->Level(), 1) << "the owner's record from the world information";
  EXPECT_EQ(mill->Level(), 0);
  EXPECT_EQ(view->FindFacility("skyland_watch_01"), nullptr);
  EXPECT_TRUE(view->IsUpgradeIconShown(*castle));
  EXPECT_FALSE(view->IsUpgradeIconShown(*view->FindFacility("skyland_tower_01"))) << "its slot unlocks at 10";
  ASSERT_TRUE(view->IsUpgradeIconShown(*mill));
  // A facility without the effect counts as not shown, so the false expectations would pass for
  // one that lacks it. The true expectation during the upgrade is what proves that the mill has
  // one.
  auto upgradingShown = [](Facility* f) {
    auto* effect = f->object().GetComponentInChildren<FacilityUpgradingEffect>(true);
    return effect != nullptr && effect->IsShown();
  };
  EXPECT_FALSE(upgradingShown(mill)) << "nothing under way yet";

  // Later checks are differences from these two balances, so they don't depend on what a new
  // account starts with.
  const std::int32_t gold = User()->Gold().Value();
  const std::int32_t gems = User()->Gems().Value();
  ui.Click(ui.FindByName("FacilityUpgradeIcon_skyland_mill_01"));
  FacilityUpgradeDialog* dialog = nullptr;
  // The dialog loads asynchronously. The predicate polls for it and leaves the component in dialog
  // for the rest of the test.
  ASSERT_TRUE(RunUntilReal([&] {
    auto* o = Active("FacilityUpgradeDialog");
    dialog = o ? o->GetComponent<FacilityUpgradeDialog>() : nullptr;
    return dialog != nullptr;
  }));
  AdvanceSeconds(1.0);
  EXPECT_NE(dialog->NextLevelText().find("50 gold"), std::string::npos) << dialog->NextLevelText();
  // Empty for the mill, which has no level left to reach; the tower's dialog in a later test names
  // level 10 here.
  EXPECT_EQ(dialog->RequiredLevelText(), "");

  ui.Click(ui.FindByName("UpgradeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return mill->IsUpgrading(); }));
  // The record changes first; these frames let the dialog, the icon and the ring catch up before
  // they are checked.
  AdvanceSeconds(0.1);
  EXPECT_EQ(LastData("UserFacilityUpgradeRequest").value("modelId", ""), "skyland_mill_01");
  EXPECT_EQ(User()->Gold().Value(), gold - 50);
  // The pair is the free workers and their total: one of the two is now at the mill. Finishing the
  // upgrade gives {2, 2} again.
  EXPECT_EQ(User()->Worker().Value(), (Pair{1, 2}));
  EXPECT_TRUE(dialog->IsUpgradingShown());
  EXPECT_FALSE(view->IsUpgradeIconShown(*mill)) << "no icon while it upgrades";
  EXPECT_TRUE(upgradingShown(mill)) << "the builders' ring while it upgrades";
  EXPECT_FALSE(upgradingShown(castle));

  auto* upgrade = dialog->object().GetComponent<FacilityUpgradePresenter>();
  // Read just before the tap, so that the cost sent and the gems taken can both be held against
  // it. A price of 0 would make the gem check pass without any charge, hence the assertion.
  const std::int32_t price = upgrade->UpgradeNowCost();
  ASSERT_GT(price, 0);
  ui.Click(ui.FindByName("UpgradeNowButton"));
  ASSERT_TRUE(RunUntilReal([&] { return !mill->IsUpgrading(); }));
  AdvanceSeconds(1.0);
  EXPECT_EQ(LastData("UserFacilityUpgradeNowRequest").value("expendCost", -1), price);
  EXPECT_EQ(User()->Gems().Value(), gems - price);
  EXPECT_EQ(User()->Worker().Value(), (Pair{2, 2}));
  EXPECT_EQ(mill->Level(), 1);
  // The record and its row are handed to the facility as two arguments, so a new level with the
  // old row is possible and has to be ruled out separately.
  EXPECT_EQ(mill->LevelRow().level(), 1);
  EXPECT_FALSE(upgradingShown(mill)) << "gone once the upgrade completes";
  EXPECT_EQ(mill->TeamId(), "follower") << "built: it joins its owner's team";
  EXPECT_EQ(Active("FacilityUpgradeDialog"), nullptr) << "closes once the queue reports its facility finished";

  // The experience the building gave is the player's once the dialog has closed, as the
  // server holds it.
  EXPECT_EQ(User()->Level().Value(), (Pair{1, 20}));
  // Fetches the account again, so the same two balances are now checked against what the server
  // holds and not only against what the client worked out for itself.
  Await(AreaInformationService::GetUserInfo());
  EXPECT_EQ(User()->Gold().Value(), gold - 50);
  EXPECT_EQ(User()->Gems().Value(), gems - price);
}

// While the mill upgrades its dialog shows every line at once: the time left, the
// advertisement's rate and its stock over its button, the two prices. At each window
// size they lie on the dialog and none over another.
TEST_F(FortressTest, TheUpgradingDialogsLinesLieApartAtEveryWindowSize) {
  engine::SceneObject::Create("skyland_mill_01");
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  auto* presenter = MakeFortress();
  // Opens the dialog through the presenter and not by a tap on the icon, since only the layout
  // matters here.
  auto* upgrade = Await(presenter->OpenUpgradeDialog(view->FindFacility("skyland_mill_01")));
  ASSERT_NE(upgrade, nullptr);
  AdvanceSeconds(1.0);
  auto* dialog = upgrade->object().GetComponent<FacilityUpgradeDialog>();
  ui.Click(ui.FindByName("UpgradeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return dialog->IsUpgradingShown(); }));
  AdvanceSeconds(1.0);
  // An empty line would overlap nothing and let the layout check pass without testing it. The same
  // goes for the stock line below.
  ASSERT_FALSE(dialog->ReduceRateText().empty());
  auto* body = &dialog->object().transform().Find("Body")->object();
  auto* ads = body->transform().Find("Upgrading/ReduceTimeButton")->object().GetComponent<PurchaseButton>();
  ASSERT_FALSE(ads->StockCountShown().empty()) << "the advertisement's stock line is the one to keep clear";
  // The screen size is shared by the whole process, so it is kept here and put back at the end for
  // the tests that follow.
  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {1920, 1080}, {960, 540}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::Screen::SetSize(width, height);
    // The layout follows the new size over the next frames; measuring at once could still see the
    // previous one.
    engine::testing::RunFrames(3);
    const testing::Fitting fit = testing::Measure(*body, width, height);
    EXPECT_TRUE(fit.faults.empty()) << testing::Faults(fit);
    EXPECT_EQ(testing::Overlaps(fit), "");
  }
  engine::Screen::SetSize(screenWidth, screenHeight);
}

TEST_F(FortressTest, ARefusedUpgradeClosesTheDialogAndTakesNothing) {
  engine::SceneObject::Create("skyland_mill_01");
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  // Answers this one command in place of the server's own handler, so the upgrade is refused
  // although the account could pay for it.
  Server().Api().RegisterCommand("UserFacilityUpgradeRequest", [](const devserver::Json&) {
    return devserver::Json{{"success", false}, {"note", "not now"}};
  });
  MakeFortress();
  auto* mill = view->FindFacility("skyland_mill_01");
  ASSERT_NE(mill, nullptr);
  const std::int32_t gold = User()->Gold().Value();
  ui.Click(ui.FindByName("FacilityUpgradeIcon_skyland_mill_01"));
  ASSERT_TRUE(RunUntilReal([&] { return Active("FacilityUpgradeDialog") != nullptr; }));
  AdvanceSeconds(1.0);
  ui.Click(ui.FindByName("UpgradeButton"));
  // The dialog closing is the sign that the refusal has arrived. Checked any earlier, the gold
  // would be unchanged simply because no answer had come yet.
  ASSERT_TRUE(RunUntilReal([&] { return Active("FacilityUpgradeDialog") == nullptr; }));
  EXPECT_EQ(User()->Gold().Value(), gold);
  EXPECT_FALSE(mill->IsUpgrading());
}

TEST_F(FortressTest, TheTowersDialogShowsItsSlotsUnlockLevelAsTheOneRequiredAndItsCostInAHeldResource) {
  // Installed before the dialog opens, so its text is built from this table. The placeholder
  // carries the level into the text, which is how the test can tell 10 from 3.
  StandInLocalizationService::Install().SetTable({{"QK_REQUIRED_LEVEL", "Requires player Lv.${level}"}});
  engine::SceneObject::Create("skyland_tower_01");
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  auto* presenter = MakeFortress();
  auto* tower = view->FindFacility("skyland_tower_01");
  ASSERT_NE(tower, nullptr);
  auto* upgrade = Await(presenter->OpenUpgradeDialog(tower));
  ASSERT_NE(upgrade, nullptr);
  AdvanceSeconds(1.0);
  auto* dialog = upgrade->object().GetComponent<FacilityUpgradeDialog>();
  // The row asks player level 3; the slot unlocks at 10.
  EXPECT_EQ(dialog->RequiredLevelText(), "Requires player Lv.10");
  EXPECT_NE(dialog->NextLevelText().find("200 stone"), std::string::npos) << dialog->NextLevelText();
}

// The sample tower is built of stone: 200 for its first level, of the 300 a new account
// holds.
TEST_F(FortressTest, TheStoneTowerIsOfferedWithEnoughStoneOnlyAndItsUpgradeTakesTheStoneTheServerCharged) {
  engine::SceneObject::Create("skyland_tower_01");
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  MakeFortress();
  auto* tower = view->FindFacility("skyland_tower_01");
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(User()->BalanceOf(QKResourceType::Stone), 300) << "the user detail's wallet";
  // The level has to be out of the way first: below 10 the icon would be hidden whatever the
  // stone, and the checks at 199 and 200 would say nothing about the price.
  User()->SetLevelData(5000);  // level 10, the slot's unlock level
  AdvanceSeconds(0.1);
  EXPECT_TRUE(view->IsUpgradeIconShown(*tower));
  // The price is 200, so 199 and then 200 test both sides of the limit.
  User()->SetResource(QKResourceType::Stone, 199);
  AdvanceSeconds(0.1);
  EXPECT_FALSE(view->IsUpgradeIconShown(*tower)) << "a stone short";
  User()->SetResource(QKResourceType::Stone, 200);
  AdvanceSeconds(0.1);
  ASSERT_TRUE(view->IsUpgradeIconShown(*tower));

  // The server holds this account at level 1; it answers as at level 10, charging 180.
  Server().Api().RegisterCommand("UserFacilityUpgradeRequest", [](const devserver::Json&) {
    // The charge of 180 differs from the 200 in the master. Starting from 200 stone, the balance
    // must end at 200 - 180 = 20; a client that took the master's price would end at 0. The level
    // stays 0 because the upgrade has only begun, and the far-off end time keeps it under way for
    // the whole test.
    return devserver::Json{{"success", true},
                           {"note", ""},
                           {"facility",
                            {{"modelId", "skyland_tower_01"},
                             {"facilityId", "Tower"},
                             {"level", 0},
                             {"isUpgrading", true},
                             {"upgradeStartAt", "2027-01-01T00:00:00Z"},
                             {"upgradeEndAt", "2100-01-01T00:00:00Z"}}},
                           {"consumedCost", {{"currency", "stone"}, {"amount", -180}}}};
  });
  const std::int32_t gold = User()->Gold().Value();
  ui.Click(ui.FindByName("FacilityUpgradeIcon_skyland_tower_01"));
  ASSERT_TRUE(RunUntilReal([&] { return Active("FacilityUpgradeDialog") != nullptr; }));
  AdvanceSeconds(1.0);
  ui.Click(ui.FindByName("UpgradeButton"));
  ASSERT_TRUE(RunUntilReal([&] { return tower->IsUpgrading(); }));
  EXPECT_EQ(User()->BalanceOf(QKResourceType::Stone), 20);
  // The charge names stone, so a client that took it from gold as well, or instead, would fail
  // here.
  EXPECT_EQ(User()->Gold().Value(), gold);
}

// Photo mode shows its own controls alone: the island's icons and the unit button wait
// unseen while the HUD is in it, and come back when it ends.
TEST_F(FortressTest, PhotoModeHidesTheIconsAndTheUnitButtonUntilItEnds) {
  engine::SceneObject::Create("skyland_castle");
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  auto* hud = engine::SceneObject::Create("Hud")->AddComponent<InGameUIController>();
  auto* presenter = MakeFortress();
  presenter->SetHud(hud);
  AdvanceSeconds(0.1);
  auto* castle = view->FindFacility("skyland_castle");
  ASSERT_NE(castle, nullptr);
  // Both must be visible beforehand, or finding them hidden in photo mode would prove nothing.
  ASSERT_TRUE(view->IsUpgradeIconShown(*castle));
  ASSERT_TRUE(view->IsUnitButtonShown());
  hud->SetState(InGameUIController::State::ScreenShot);
  AdvanceSeconds(0.1);
  EXPECT_FALSE(view->IsUpgradeIconShown(*castle));
  EXPECT_FALSE(view->IsUnitButtonShown());
  // Goes back to the state the HUD was in before ScreenShot, rather than naming one.
  hud->SetPreviousState();
  AdvanceSeconds(0.1);
  EXPECT_TRUE(view->IsUpgradeIconShown(*castle));
  EXPECT_TRUE(view->IsUnitButtonShown());
}

// A crafted island: each slot's object is made on demand, a second slot of one
// modelId getting an object of its own.
class IslandTest : public FortressTest {
 protected:
  // Level 0 means not built, so its row has no hit points and cannot be broken. Any higher level
  // has 100, which a single hit of 100 uses up.
  static proto::FacilityLevel Row(int level, int needs, const char* costType, int cost) {
    proto::FacilityLevel row;
    row.set_level(level);
    row.set_upgradeneedsuserlevel(needs);
    row.set_upgradecosttype(costType);
    row.set_upgradecost(cost);
    row.set_breakable(level > 0);
    row.set_hp(level > 0 ? 100 : 0);
    return row;
  }
  // Holds just the rows it is given, so a test leaves a level out to make its row missing.
  static proto::FacilityData Kind(const char* id, const char* type, std::vector<proto::FacilityLevel> rows) {
    proto::FacilityData kind;
    kind.set_facilityid(id);
    kind.set_facilitytype(type);
    for (auto& r : rows) *kind.add_levels() = r;
    return kind;
  }
  static proto::SkylandData Slot(const char* modelId, const char* facilityId, int unlockLevel = 0) {
    proto::SkylandData slot;
    slot.set_modelid(modelId);
    slot.set_facilityid(facilityId);
    slot.set_unlocklevel(unlockLevel);
    return slot;
  }
  // Leaves the facility id unset: the record finds its slot by modelId.
  static proto::UserFacility Record(const char* modelId, int level, bool upgrading = false) {
    proto::UserFacility record;
    record.set_modelid(modelId);
    record.set_level(level);
    record.set_isupgrading(upgrading);
    return record;
  }
  // Replaces the island's whole source and builds it again, so one test can go through several
  // islands. Names listed in missing get no world object.
  void Build(std::vector<proto::SkylandData> slots, std::vector<proto::FacilityData> kinds,
             std::vector<proto::UserFacility> records, bool owned = true, std::vector<std::string> missing = {}) {
    QKFortressView::Source source{std::move(slots), std::move(kinds), std::move(records), owned, {}, {}};
    // The list is captured by value because the view keeps the source, and with it this function,
    // after Build has returned.
    source.findObject = [this, missing](std::string_view name) -> engine::SceneObject* {
      for (const auto& m : missing) {
        if (m == name) return nullptr;
      }
      // The running number keeps objects of one name apart: two slots "a" get "a#0" and "a#1". It
      // counts on over later Build calls, so a rebuilt island doesn't meet the objects of the one
      // before.
      const std::string key = std::string(name) + "#" + std::to_string(made_[std::string(name)]++);
      return engine::SceneObject::Create(key);
    };
    view->SetSource(std::move(source));
    view->InitSkyLand();
  }
  std::map<std::string, int> made_;
};

TEST_F(IslandTest, EachSlotTakesTheFirstRecordNotYetTakenAndAMissingRowOrObjectGivesNoFacility) {
  MakeFortress();
  const auto keep = Kind("Keep", "Castle", {Row(0, 0, "gold", 0), Row(1, 1, "gold", 10), Row(2, 1, "gold", 20),
                                            Row(3, 1, "gold", 30)});
  const auto shed = Kind("Shed", "Mine", {Row(1, 1, "gold", 10)});  // no level-0 row
  // The records are in another order than the slots: the one for "b" comes first although its slot
  // is third. Matching by position would therefore give "a" the wrong level.
  Build({Slot("a", "Keep"), Slot("a", "Keep"), Slot("b", "Keep"), Slot("c", "Nowhere"), Slot("d", "Shed"),
         Slot("e", "Keep"), Slot("f", "Keep"), Slot("g", "Keep")},
        {keep, shed}, {Record("b", 1), Record("a", 2), Record("a", 3), Record("f", 7)}, true, {"e"});
  std::vector<std::pair<std::string, int>> built;
  for (const Facility* f : view->Facilities()) built.emplace_back(f->ModelId(), f->Level());
  // a: its first and second records in turn; b: its own; c: no kind; d: no level-0 row;
  // e: no object; f: no row of level 7; g: no record, level 0.
  EXPECT_EQ(built, (std::vector<std::pair<std::string, int>>{{"a", 2}, {"a", 3}, {"b", 1}, {"g", 0}}));
  // The first facility is at level 2, whose row costs 20; the row of any other level would show
  // another cost.
  EXPECT_EQ(view->Facilities()[0]->LevelRow().upgradecost(), 20);
  EXPECT_EQ(view->Facilities()[3]->TeamId(), "follower") << "a castle kind joins even at level 0";
}

TEST_F(IslandTest, TheUpgradeIconFollowsEveryConditionOfTheRule) {
  auto* presenter = MakeFortress();
  // The rule looks at the row after the current level. For a castle at 1 that is row 2, asking
  // player level 2 and 300 gold; one at 3 has no next row.
  const auto keep = Kind("Castle", "Castle", {Row(1, 1, "gold", 0), Row(2, 2, "gold", 300), Row(3, 2, "gold", 1)});
  const auto tower = Kind("Tower", "Defence", {Row(0, 0, "gold", 0), Row(1, 3, "gold", 100)});
  const auto mine = Kind("Mine", "Mine", {Row(0, 0, "gold", 0), Row(1, 1, "stone", 10), Row(2, 1, "gem", 5)});
  Build({Slot("castle", "Castle"), Slot("tower", "Tower", 10), Slot("mine", "Mine"), Slot("top", "Castle"),
         Slot("busy", "Castle")},
        {keep, tower, mine}, {Record("castle", 1), Record("top", 3), Record("busy", 1, true), Record("mine", 1)});
  // Looks the facility up on every call, because the Build calls further down replace the
  // facilities and a stored pointer would not follow.
  auto get = [&](const char* id) { return view->FindFacility(id); };
  ASSERT_EQ(view->Facilities().size(), 5u);

  // One line of the table: change is applied to the common starting state, then the facility is
  // asked about and compared with can. The text in what only names the case when it fails.
  struct Case {
    const char* what;
    const char* facility;
    std::function<void()> change;
    bool can;
  };
  const std::vector<Case> cases = {
      {"castle as it stands", "castle", [] {}, true},
      {"player level 1, the row asks 2", "castle", [&] { User()->SetLevelData(0); }, false},
      {"gold one short", "castle", [&] { User()->SetGold(299); }, false},
      {"no free worker", "castle", [&] { User()->SetWorker(0, 2); }, false},
      {"in battle", "castle", [&] { presenter->SetGameState(QKFortressPresenter::State::Battle); }, false},
      {"the castle during the tutorial", "castle", [] { ServiceLocator::Get<TutorialService>()->SetIsTutorial(true); },
       true},
      {"not the castle during the tutorial", "mine",
       [] { ServiceLocator::Get<TutorialService>()->SetIsTutorial(true); }, false},
      {"the mine's gems", "mine", [] {}, true},
      {"at the last level", "top", [] {}, false},
      {"upgrading", "busy", [] {}, false},
      {"row asks 3, slot unlocks at 10: level 9", "tower", [&] { User()->SetLevelData(3800); }, false},
      {"level 10", "tower", [&] { User()->SetLevelData(5000); }, true},
      {"its object inactive", "castle", [&] { get("castle")->object().SetActive(false); }, false},
  };
  // Each round sets everything back first, so a case differs from the starting state by its own
  // change alone and the order of the cases doesn't matter.
  for (const Case& c : cases) {
    // As it stands: level 2, 1000 gold, 100 gems, a free worker, Craft, no tutorial.
    User()->SetLevelData(100);
    User()->SetGold(1000);
    User()->SetGems(100);
    User()->SetWorker(1, 2);
    presenter->SetGameState(QKFortressPresenter::State::Craft);
    // The service outlives the case, so a tutorial left on would refuse the mine and the tower in
    // later ones.
    ServiceLocator::Get<TutorialService>()->SetIsTutorial(false);
    get("castle")->object().SetActive(true);
    c.change();
    EXPECT_EQ(presenter->GetCanUpgradeFacility(*get(c.facility)), c.can) << c.what;
  }

  // Each resource is paid from its own balance; a name outside the nine, from none.
  User()->SetLevelData(100);
  // The names are those a master row may carry as its cost type. The last one, "wool", is not
  // among the known ones, although an enumerator Wool exists.
  for (const char* resource : {"wood", "stone", "iron", "food", "sheep", "wool"}) {
    const auto priced = Kind("Mine", "Mine", {Row(0, 0, "gold", 0), Row(1, 1, resource, 10)});
    Build({Slot("mine", "Mine")}, {priced}, {Record("mine", 0)});
    for (const QKResourceType kind : {QKResourceType::Wood, QKResourceType::Stone, QKResourceType::Iron,
                                      QKResourceType::Food, QKResourceType::Wool}) {
      // The resource under test is one short of its price of 10, while the others hold 1000. If
      // the rule read the wrong balance, the upgrade would seem affordable and the next check
      // would fail.
      User()->SetResource(kind, QKBattleData::ToQKResourceType(resource) == kind ? 9 : 1000);
    }
    EXPECT_FALSE(presenter->GetCanUpgradeFacility(*get("mine"))) << resource << ": 9 of 10";
    User()->AddResource(QKBattleData::ToQKResourceType(resource), 1);
    // One more makes exactly 10, which is enough. For "wool" the answer stays false, because an
    // unknown name has no balance to pay from.
    EXPECT_EQ(presenter->GetCanUpgradeFacility(*get("mine")), std::string(resource) != "wool") << resource;
  }
  Build({Slot("castle", "Castle")}, {keep}, {Record("castle", 1)});
  // Broken, then on someone else's island.
  get("castle")->Damage(100);
  // The level 1 row gives 100 hit points, so the hit of 100 brings them to 0. Asserted first, so
  // that the refusal below is known to come from a broken castle.
  ASSERT_TRUE(get("castle")->IsBroken());
  EXPECT_FALSE(presenter->GetCanUpgradeFacility(*get("castle")));
  // A new, unbroken castle in the same state as before, except that the island is not the local
  // user's. That leaves ownership as the one reason to refuse.
  Build({Slot("castle", "Castle")}, {keep}, {Record("castle", 1)}, /*owned=*/false);
  EXPECT_FALSE(presenter->GetCanUpgradeFacility(*get("castle")));
}


// Under the main camera, each way up: an icon whose facility's point is in view lies
// wholly on the screen, over the point or pushed in from the edge it would cross, and
// takes taps; one whose facility is out of view or behind the camera waits unseen.
TEST_F(IslandTest, AnIconLiesOnTheScreenWhileItsFacilityIsInViewAndWaitsUnseenOtherwise) {
  auto* presenter = MakeFortress();
  // A place to put a facility, and whether its icon should then be seen. When behind is true the
  // viewport point is not used.
  struct Place {
    const char* id;
    engine::Vector2 viewport;  // where the facility's point is put; none: behind the camera
    bool behind;
    bool shown;
  };
  // At 0.995 of a 1280-wide screen the point is at x = 1273.6, about 6 pixels from the edge, so an
  // icon centred there would cross it. The corner does the same on two sides at once, while 1.3 is
  // well out of view.
  const std::vector<Place> places = {{"centre", {0.5f, 0.5f}, false, true},
                                     {"right", {0.995f, 0.5f}, false, true},
                                     {"corner", {0.002f, 0.998f}, false, true},
                                     {"beyond", {1.3f, 0.5f}, false, false},
                                     {"behind", {0.5f, 0.5f}, true, false}};
  const auto keep = Kind("Castle", "Castle", {Row(1, 1, "gold", 0), Row(2, 2, "gold", 300)});
  std::vector<proto::SkylandData> slots;
  std::vector<proto::UserFacility> records;
  for (const Place& p : places) {
    slots.push_back(Slot(p.id, "Castle"));
    records.push_back(Record(p.id, 1));
  }
  Build(slots, {keep}, records);
  User()->SetLevelData(100);
  User()->SetGold(1000);
  User()->SetWorker(1, 2);
  presenter->SetGameState(QKFortressPresenter::State::Craft);
  auto* cameraObject = engine::SceneObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  auto& display = engine::Display::Current();  // what the camera draws to
  const int displayWidth = display.width(), displayHeight = display.height();
  for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
    engine::Screen::SetSize(width, height);
    // The interface is laid out by the screen size and the camera projects by the display size.
    // Both must change together, or an icon and its facility's point would be measured on
    // different scales.
    display.SetSize(width, height);
    engine::testing::RunFrames(2);
    const engine::Vector3 lift{0, 0.5f, 0};  // the icon's height over its facility
    for (const Place& p : places) {
      // Worked out anew for each window size, since the same viewport point is another world point
      // once the aspect changes. The point behind lies 10 units back along the view axis, in line
      // with the middle of the screen, so only its depth tells that it is out of view.
      const engine::Vector3 point = p.behind ? cameraObject->transform().position() - cameraObject->transform().forward() * 10.f
                                             : camera->ViewportToWorldPoint({p.viewport.x, p.viewport.y, 10.f});
      // The icon hangs above its facility, so the facility goes lower by that height to bring the
      // icon's own point to the chosen place.
      view->FindFacility(p.id)->transform().SetPosition(point - lift);
    }
    engine::testing::RunFrames(2);
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(p.id) + " at " + std::to_string(width) + "x" + std::to_string(height));
      auto* icon = Active(std::string("FacilityUpgradeIcon_") + p.id);
      // The icon of an unseen facility still exists, because the rule allows the upgrade; only its
      // canvas group hides it and stops taps.
      ASSERT_NE(icon, nullptr) << "shown by the rule";
      auto* group = icon->GetComponent<engine::CanvasGroup>();
      EXPECT_EQ(group->alpha() > 0.f, p.shown);
      EXPECT_EQ(group->interactable(), p.shown);
      if (!p.shown) continue;
      const engine::Rect r = engine::RectTransform::Of(icon)->WorldRect();
      // Half a pixel is allowed on each side for rounding in the layout.
      EXPECT_TRUE(r.xMin() >= screen.xMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f && r.yMin() >= screen.yMin() - 0.5f &&
                  r.yMax() <= screen.yMax() + 0.5f)
          << "off the screen at " << r.x << "," << r.y;
      // Only this place is far from the edges, so its icon must not be pushed at all: at 1280x720
      // its middle lies at 640, 360, give or take a pixel.
      if (std::string(p.id) == "centre") {
        EXPECT_NEAR(r.x + r.width / 2, width / 2.f, 1.f);
        EXPECT_NEAR(r.y + r.height / 2, height / 2.f, 1.f);
      }
    }
  }
  // A column of HUD buttons down the upright screen's right side, over the right-hand
  // facility's point: its icon steps out beside the column and still takes taps.
  auto* hud = engine::SceneObject::Create<engine::RectTransform>("Hud");
  hud->AddComponent<engine::Canvas>()->SetSortingOrder(10);
  auto* column = engine::SceneObject::Create<engine::RectTransform>("Column", hud);
  // Anchored along the whole right edge with its pivot there, so the size delta makes it 110 wide
  // and as tall as the screen.
  engine::RectTransform::Of(column)->SetAnchors({1, 0}, {1, 1});
  engine::RectTransform::Of(column)->SetPivot({1, 0.5f});
  engine::RectTransform::Of(column)->SetSizeDelta({110, 0});
  column->AddComponent<engine::Button>();
  engine::testing::RunFrames(2);
  auto* right = Active("FacilityUpgradeIcon_right");
  const engine::Rect r = engine::RectTransform::Of(right)->WorldRect();
  // The loop ended on the 720-wide screen, so the column covers x from 610 to 720 and the icon's
  // right edge may be at 610.5 at most.
  EXPECT_LE(r.xMax(), 720.f - 110.f + 0.5f) << "under the column at " << r.x;
  EXPECT_GE(r.xMin(), 0.f);
  EXPECT_TRUE(right->GetComponent<engine::CanvasGroup>()->interactable());
  // The column doesn't reach the middle of the screen, so this icon must go on taking taps.
  EXPECT_TRUE(Active("FacilityUpgradeIcon_centre")->GetComponent<engine::CanvasGroup>()->interactable());
  engine::Destroy(hud);
  // Both sizes are shared by the process and go back to what they were before the loop.
  engine::Screen::SetSize(screenWidth, screenHeight);
  display.SetSize(displayWidth, displayHeight);
}

}  // namespace
}  // namespace hv
