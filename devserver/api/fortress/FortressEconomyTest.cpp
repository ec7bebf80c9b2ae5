/*
 * Drives the fortress economy as a client would, sending JSON commands through a dispatcher and
 * checking the answers, wallets, assets and facilities. The fixture gives each of its tests a
 * scratch directory and a hand-moved clock, so upgrades finish and reservations lapse when a test
 * changes the time, not by waiting. Opening the economy a second time within a test stands for a
 * server restart, and whatever must survive has to come back from disk. A test that needs a
 * particular wallet or asset stores it first and opens afterwards. The last test checks the
 * finish-now price rule alone, without storage or accounts.
 */
#include "devserver/api/fortress/FortressEconomy.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

// This instant is 08:00 UTC, so advancing the clock by half an hour stays within the same UTC day.
constexpr std::int64_t kStart = 1'800'000'000'000;  // Unix ms

// Order matters here: SetUp makes the directory, Store may seed it, and Open must run before Call
// or any helper built on it, because Open creates the dispatcher they use.
class FortressEconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must end in them and live in
    // a writable buffer, which is why it is a std::string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "hv-economy-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // An economy on the test's data directory and clock, signing in "a" (1001) and "b" (1002).
  void Open() {
    economy_.reset();  // the last one writes what it queued before this one reads
    economy_ = std::make_unique<FortressEconomy>(dir_);
    // The lambda reads now_ through this at every call, so a test moves time by adding to now_,
    // with no need to set the clock again.
    economy_->SetClock([this] { return now_; });
    // Account 1001 starts at 100 exp and the others at 0, which puts "a" at player level 2 and "b"
    // at level 1 by the sample master's thresholds.
    economy_->SetBaseExp([](std::int32_t userId) { return userId == 1001 ? 100 : 0; });
    // The dispatcher is renewed together with the economy, so no command is sent to handlers
    // registered by the economy just destroyed.
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    economy_->Register(*api_);
  }
  // Request and answer both pass through JSON text, so a test sees what a client would receive. An
  // answer that is not JSON makes parse throw, which fails the test.
  Json Call(const char* command, Json data = Json::object(), const std::string& token = "a") {
    // Added to the caller's data here, so no test has to supply the sign-in block. Indexing also
    // turns a null value, such as the {} that Wallet passes, into an object.
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_->Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  Json Wallet(const std::string& token = "a") { return Call("WalletBalanceGetRequest", {}, token)["wallet"]; }
  Json Upgrade(const std::string& id) { return Call("UserAssetUpgradeRequest", {{"assetId", id}}); }
  // The cost is what the client offers to pay, not what is taken: the economy works out its own
  // price and compares the two.
  Json UpgradeNow(const std::string& id, int cost) {
    return Call("UserAssetUpgradeNowRequest", {{"assetId", id}, {"expendCost", cost}});
  }
  Json Asset(const std::string& id) {
    // The answer is held in a named variable because looping directly over Call(...)["assets"]
    // would leave the loop with a reference into a destroyed temporary.
    const Json listed = Call("UserAssetListRequest");
    for (const Json& asset : listed["assets"]) {
      if (asset["assetId"] == id) return asset;
    }
    // An unknown id gives a null value. Its "level" then equals no number, and converting its
    // "isUpgrading" to bool throws, so an absent asset cannot pass for an idle one.
    return {};
  }
  Json Reserve(const char* kind, const std::string& token = "a") {
    return Call("AdRewardReserveRequest", {{"rewardType", kind}}, token);
  }
  // Builds a whole account state with two workers, one asset and no advertisement history.
  // Json::array keeps the single asset inside a list, where plain braces around one value could be
  // read as a copy of it.
  static Json StateOf(Json wallet, Json asset) {
    return {{"wallet", wallet}, {"workers", 2}, {"assets", Json::array({asset})}, {"ads", Json::object()},
            {"reservations", Json::object()}};
  }
  // Replaces the stored state of account 1001 with `wallet` and one asset, before Open.
  void Store(Json wallet, Json asset) {
    // The running economy goes first, so that nothing it still has queued is written over the
    // state stored below.
    economy_.reset();
    // The store is a temporary that is destroyed at the end of this statement, so it is gone
    // before Open creates an economy on the same directory.
    FortressStateStore(dir_ / "economy.db").Put(1001, "economy", StateOf(std::move(wallet), std::move(asset)));
  }

  fs::path dir_;
  // Open leaves this untouched, so time carries on across a simulated restart.
  std::int64_t now_ = kStart;
  std::unique_ptr<FortressEconomy> economy_;
  // Members are destroyed in reverse order of declaration, so the dispatcher goes before the
  // economy whose commands are registered on it.
  std::unique_ptr<ApiDispatcher> api_;
};

TEST_F(FortressEconomyTest, AnUpgradeTakesAWorkerAndItsCurrencyAndEndsByTheClock) {
  Open();
  const Json started = Upgrade("ch_001");
  ASSERT_TRUE(started["success"]) << started;
  // The whole object is compared, so an extra or renamed key fails as well as a wrong number. The
  // amount is the signed change: 500 - 50 = 450.
  EXPECT_EQ(started["consumedCost"], (Json{{"currency", "purple"}, {"amount", -50}, {"newBalance", 450},
                                           {"previousBalance", 500}}));
  EXPECT_TRUE(started["asset"]["isUpgrading"]);
  EXPECT_EQ(started["upgradingStatus"]["workers"], 2);
  ASSERT_EQ(started["upgradingStatus"]["upgradings"].size(), 1u);
  EXPECT_EQ(started["upgradingStatus"]["upgradings"][0]["targetType"], "UPGRADE_TARGET_TYPE_CHARACTER");
  EXPECT_EQ(started["upgradingStatus"]["upgradings"][0]["remainSeconds"], 1800);
  EXPECT_EQ(started["userExp"], (Json{{"before", 100}, {"after", 110}})) << "the account's total";
  EXPECT_EQ(started["adStatus"]["adRewardType"], "ASSET_REDUCE_TIME");

  // Takes the second of the two workers, so the refusal of ch_002 below is about workers and not
  // about purple, of which 450 is left.
  ASSERT_TRUE(Upgrade("wp_001")["success"]);
  EXPECT_EQ(Wallet()["blue"], 450) << "a weapon is paid in blue";
  const Json third = Upgrade("ch_002");
  EXPECT_FALSE(third["success"]);
  EXPECT_EQ(third["note"], "no free worker");
  // Still 450: a refused upgrade must not charge.
  EXPECT_EQ(Wallet()["purple"], 450);

  // Moves to exactly the end of the 1800 seconds, so this also fixes that an upgrade is over at
  // its end time and not one tick later.
  now_ += 1800 * 1000;
  EXPECT_EQ(Asset("ch_001")["level"], 2);
  EXPECT_FALSE(Asset("ch_001")["isUpgrading"]);
  EXPECT_TRUE(Upgrade("ch_002")["success"]) << "the finished upgrade freed its worker";
  EXPECT_EQ(Wallet("b")["purple"], 500) << "another account's balance is its own";
}

TEST_F(FortressEconomyTest, UpgradesThatCannotStartChangeNothing) {
  // Ten purple is short of the 50 that the first step of ch_001 costs.
  Store({{"gem", 5}, {"gemFree", 5}, {"gold", 0}, {"blue", 10}, {"purple", 10}},
        {{"assetId", "ch_001"}, {"assetType", "character"}, {"quantity", 1}, {"level", 1}, {"isUpgrading", false}});
  Open();
  EXPECT_EQ(Upgrade("ch_001")["note"], "not enough purple");
  EXPECT_EQ(Upgrade("ch999")["note"], "no such asset");
  // The offer of 100 is far above the five gems held, yet the answer must name the idle asset and
  // not the gems.
  EXPECT_EQ(UpgradeNow("ch_001", 100)["note"], "this asset is not upgrading");
  EXPECT_EQ(Call("UserAssetUpgradeRequest", {{"assetId", "ch_001"}}, "stranger")["note"], "not signed in");
  // The resources this stored wallet predates read as none.
  EXPECT_EQ(Wallet(), (Json{{"gem", 5}, {"gemFree", 5}, {"gold", 0}, {"blue", 10}, {"purple", 10}, {"wood", 0},
                            {"stone", 0}, {"iron", 0}, {"food", 0}, {"sheep", 0}}));
  EXPECT_FALSE(Asset("ch_001")["isUpgrading"]);

  // With 9999 purple the price cannot be the obstacle, so the refusal can come only from level 5
  // having no further step.
  Store({{"gem", 0}, {"gemFree", 0}, {"gold", 0}, {"blue", 0}, {"purple", 9999}},
        {{"assetId", "ch_001"}, {"assetType", "character"}, {"quantity", 1}, {"level", 5}, {"isUpgrading", false}});
  Open();
  EXPECT_EQ(Upgrade("ch_001")["note"], "this asset is at its highest level");
}

TEST_F(FortressEconomyTest, FinishingNowCostsTheServersPriceAndAForgedLowerOfferIsRefused) {
  Open();
  ASSERT_TRUE(Upgrade("ch_001")["success"]);
  now_ += 60 * 1000;  // 29 min left: 14.5 h-gems at 30 per hour, rounded up
  // The right price is 15, so 14 is the closest offer that must fail, while 0 and 1 stand for a
  // client that made up its own price.
  for (int forged : {0, 1, 14}) {
    const Json refused = UpgradeNow("ch_001", forged);
    EXPECT_FALSE(refused["success"]) << forged;
    EXPECT_EQ(refused["note"], "the price has changed");
  }
  EXPECT_EQ(Wallet()["gem"], 100);
  EXPECT_TRUE(Asset("ch_001")["isUpgrading"]);

  // A higher offer (a price computed a moment earlier) pays the server's own.
  const Json done = UpgradeNow("ch_001", 20);
  ASSERT_TRUE(done["success"]) << done;
  EXPECT_EQ(done["expendCost"], 15);
  EXPECT_EQ(done["asset"]["level"], 2);
  EXPECT_FALSE(done["asset"]["isUpgrading"]);
  EXPECT_TRUE(done["upgradingStatus"]["upgradings"].empty());
  // 100 - 15 = 85: the server's price was taken, not the 20 offered.
  EXPECT_EQ(Wallet()["gem"], 85);
  EXPECT_EQ(UpgradeNow("ch_001", 20)["note"], "this asset is not upgrading") << "paid once";
}

TEST_F(FortressEconomyTest, AdvertisementGemsNeedAnOpenReservationOfThatUserAndKindUsedOnce) {
  Open();
  EXPECT_EQ(Call("AdRewardReceiveGemRequest")["note"], "no advertisement was reserved");
  // Two near misses are set up before the next claim: the right user with the wrong kind, and the
  // right kind with the wrong user.
  ASSERT_TRUE(Reserve("GACHA_FREE")["isReserved"]);
  ASSERT_TRUE(Reserve("GEM_FREE", "b")["isReserved"]);
  EXPECT_FALSE(Call("AdRewardReceiveGemRequest")["success"]) << "another kind's or user's reservation grants nothing";

  ASSERT_TRUE(Reserve("GEM_FREE")["isReserved"]);
  const Json granted = Call("AdRewardReceiveGemRequest");
  ASSERT_TRUE(granted["success"]) << granted;
  EXPECT_EQ(granted["walletChanges"]["amount"], FortressEconomy::kAdGems);
  EXPECT_EQ(granted["adStatus"]["todayCount"], 1);
  EXPECT_FALSE(Call("AdRewardReceiveGemRequest")["success"]) << "used once";
  EXPECT_EQ(Wallet()["gem"], 100 + FortressEconomy::kAdGems);

  ASSERT_TRUE(Reserve("GEM_FREE")["isReserved"]);
  // One millisecond past the lifetime, the first moment at which this test requires the
  // reservation to be dead.
  now_ += std::chrono::duration_cast<std::chrono::milliseconds>(FortressEconomy::kReservationLifetime).count() + 1;
  EXPECT_FALSE(Call("AdRewardReceiveGemRequest")["success"]) << "expired";

  // Starts at 1 because one advertisement was already redeemed above. The reservation that expired
  // did not count: kAdsPerDay - 1 further claims still succeed before the day is used up.
  for (int i = 1; i < FortressEconomy::kAdsPerDay; ++i) {
    ASSERT_TRUE(Reserve("GEM_FREE")["isReserved"]);
    ASSERT_TRUE(Call("AdRewardReceiveGemRequest")["success"]);
  }
  const Json spent = Reserve("GEM_FREE");
  EXPECT_FALSE(spent["isReserved"]) << "the day's advertisements are used up";
  EXPECT_EQ(spent["adStatus"]["remainingCount"], 0);
  const Json statuses = Call("AdRewardStatusRequest")["adStatuses"];
  ASSERT_EQ(statuses.size(), 4u);
  EXPECT_EQ(statuses[0]["adRewardType"], "GEM_FREE");
  EXPECT_EQ(statuses[0]["remainingCount"], 0);
  // Another kind still has its full allowance although GEM_FREE is at zero, so the daily limit is
  // counted per kind.
  EXPECT_EQ(statuses[3]["remainingCount"], FortressEconomy::kAdsPerDay);
}

TEST_F(FortressEconomyTest, AnAdvertisementShortensARunningUpgradeOnlyAgainstItsReservation) {
  Open();
  ASSERT_TRUE(Upgrade("ch_001")["success"]);
  const Json unreserved = Call("UserAssetUpgradeReduceTimeRequest", {{"assetId", "ch_001"}});
  EXPECT_EQ(unreserved["note"], "no advertisement was reserved");
  ASSERT_TRUE(Reserve("ASSET_REDUCE_TIME")["isReserved"]);
  const Json reduced = Call("UserAssetUpgradeReduceTimeRequest", {{"assetId", "ch_001"}});
  ASSERT_TRUE(reduced["success"]) << reduced;
  EXPECT_EQ(reduced["reduceTimeRate"], 50);
  // Half an hour was left, which falls in the 50 percent band: 1800 * 50 / 100 = 900 seconds off
  // and 900 remaining.
  EXPECT_EQ(reduced["reducedSeconds"], 900);
  EXPECT_EQ(reduced["upgradingStatus"]["upgradings"][0]["remainSeconds"], 900);
  EXPECT_EQ(reduced["adStatus"]["todayCount"], 1);
  // The upgrade is still running with 900 seconds left, so what is refused here is reusing the
  // reservation that the first call spent.
  EXPECT_FALSE(Call("UserAssetUpgradeReduceTimeRequest", {{"assetId", "ch_001"}})["success"]);
}

TEST_F(FortressEconomyTest, StateOutlivesARestartAndAnUnreadableFileIsKeptAside) {
  Open();
  ASSERT_TRUE(Upgrade("wp_001")["success"]);
  ASSERT_TRUE(Reserve("GEM_FREE")["isReserved"]);
  // This second Open is the restart: the balance, the running upgrade and the open reservation
  // below all have to be read back from disk.
  Open();
  EXPECT_EQ(Wallet()["blue"], 450);
  EXPECT_TRUE(Asset("wp_001")["isUpgrading"]);
  EXPECT_TRUE(Call("AdRewardReceiveGemRequest")["success"]) << "the reservation was kept";
  // An exact match after masking: any permission bit for group or others, or an execute bit, fails
  // the test.
  EXPECT_EQ(fs::status(dir_ / "economy.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // An unreadable file of an earlier run is kept aside.
  fs::create_directories(dir_ / "economy");
  // Account 1002 has made no call yet in this test, so the broken file is the only earlier state
  // it has, and it must come out with a new account's 500 blue.
  std::ofstream(dir_ / "economy" / "1002.json") << "{not json";
  Open();
  EXPECT_EQ(Wallet("b")["blue"], 500);
  EXPECT_TRUE(fs::exists(dir_ / "economy" / "1002.json.damaged"));
}

// Each change rewrote the account's JSON file on the network thread.
TEST_F(FortressEconomyTest, AFileOfAnEarlierRunIsTakenIntoTheStoreOnce) {
  fs::create_directories(dir_ / "economy");
  std::ofstream(dir_ / "economy" / "1001.json")
      << StateOf({{"gem", 7}, {"gemFree", 0}, {"gold", 0}, {"blue", 123}, {"purple", 0}},
                 {{"assetId", "ch_001"}, {"assetType", "character"}, {"quantity", 1}, {"level", 1}, {"isUpgrading", false}})
             .dump();
  Open();
  EXPECT_EQ(Wallet()["blue"], 123);
  EXPECT_EQ(Wallet()["stone"], 0) << "a balance the file did not keep yet";
  EXPECT_FALSE(fs::exists(dir_ / "economy" / "1001.json"));
  // The JSON file is already gone at this point, so the 7 gems must come from what the first run
  // took over.
  Open();
  EXPECT_EQ(Wallet()["gem"], 7);
}

TEST_F(FortressEconomyTest, TheWorkerShopSellsTheNextSlotForGemsAndItTakesAnotherUpgrade) {
  // The 150 gems are chosen to pay for one worker only: worker-3 costs 100, and the 50 left do not
  // reach the price of worker-4.
  Store({{"gem", 150}, {"gemFree", 0}, {"gold", 0}, {"blue", 500}, {"purple", 500}},
        {{"assetId", "ch_001"}, {"assetType", "character"}, {"quantity", 1}, {"level", 1}, {"isUpgrading", false}});
  Open();
  const Json listed = Call("ShopWorkerListRequest");
  ASSERT_EQ(listed["workers"].size(), 2u);
  EXPECT_EQ(listed["currentWorkers"], 2);
  EXPECT_FALSE(listed["workers"][0]["isPurchased"]);

  struct Refused {
    const char* id;
    const char* note;
  };
  for (const Refused& r :
       {Refused{"worker-4", "the workers are sold in order"}, Refused{"worker-9", "no such worker"}}) {
    // Neither refusal may cost anything, which shows below, where the purchase still leaves 150 -
    // 100 = 50.
    EXPECT_EQ(Call("ShopWorkerPurchaseRequest", {{"workerId", r.id}})["note"], r.note);
  }
  const Json bought = Call("ShopWorkerPurchaseRequest", {{"workerId", "worker-3"}});
  ASSERT_TRUE(bought["success"]) << bought;
  EXPECT_EQ(bought["remainingGem"], 50);
  EXPECT_EQ(bought["currentWorkers"], 3);
  EXPECT_TRUE(bought["purchasedWorker"]["isPurchased"]);
  EXPECT_EQ(Call("ShopWorkerPurchaseRequest", {{"workerId", "worker-3"}})["note"], "this worker is yours already");
  // The same worker-4 that was refused for its order is now next in line, so the answer changes to
  // the gems.
  EXPECT_EQ(Call("ShopWorkerPurchaseRequest", {{"workerId", "worker-4"}})["note"], "not enough gems");
  EXPECT_EQ(Wallet()["gem"], 50);
  EXPECT_EQ(Upgrade("ch_001")["upgradingStatus"]["workers"], 3);
}

TEST_F(FortressEconomyTest, TheUserDetailCarriesTheEconomysShare) {
  Open();
  ASSERT_TRUE(Upgrade("ch_001")["success"]);
  Json detail = {{"userInfo", {{"exp", 5}}}, {"wallet", {{"gem", 1}}}};
  economy_->FillUserDetail(1001, detail);
  EXPECT_EQ(detail["wallet"]["purple"], 450);
  EXPECT_EQ(detail["characters"].size(), 3u);
  EXPECT_EQ(detail["weapons"].size(), 3u);
  EXPECT_EQ(detail["upgradingStatus"]["upgradings"].size(), 1u);
  // The economy adds the exp earned by upgrades to whatever the detail already holds: 5 + 10 = 15.
  // The base exp of 100 from SetBaseExp does not enter, since the caller's figure takes its place.
  EXPECT_EQ(detail["userInfo"]["exp"], 15);
}

/* FACILITIES */

// Sample master: the castle (level 1 on a new account) goes to 2 for 300 gold at player
// level 1, in 240 s, for 40 exp; the mill's empty slot builds for 50 gold; the tower's
// slot unlocks at level 10, and its levels cost 200 and 400 stone (a new account holds 300).
TEST_F(FortressEconomyTest, AFacilityUpgradeSharesTheWorkersTakesItsCostAndEndsByTheClockAcrossARestart) {
  Open();
  const Json started = Call("UserFacilityUpgradeRequest", {{"modelId", "skyland_castle"}});
  ASSERT_TRUE(started["success"]) << started;
  EXPECT_EQ(started["consumedCost"], (Json{{"currency", "gold"}, {"amount", -300}, {"newBalance", 700},
                                           {"previousBalance", 1000}}));
  // The level stays at the old value while the work runs and rises when it ends.
  EXPECT_EQ(started["facility"]["level"], 1);
  EXPECT_TRUE(started["facility"]["isUpgrading"]);
  EXPECT_EQ(started["adStatus"]["adRewardType"], "FACILITY_REDUCE_TIME");
  EXPECT_EQ(started["userExp"], (Json{{"before", 100}, {"after", 140}}));
  ASSERT_EQ(started["upgradingStatus"]["upgradings"].size(), 1u);
  EXPECT_EQ(started["upgradingStatus"]["upgradings"][0]["targetType"], "UPGRADE_TARGET_TYPE_FACILITY");
  EXPECT_EQ(started["upgradingStatus"]["upgradings"][0]["targetId"], "skyland_castle");
  EXPECT_EQ(Wallet()["gold"], 700);

  const Json built = Call("UserFacilityUpgradeRequest", {{"modelId", "skyland_mill_01"}});
  ASSERT_TRUE(built["success"]) << "an empty slot's first upgrade builds it: " << built;
  // An unbuilt facility is reported at level 0 during its construction. With the castle's upgrade
  // it now occupies both workers.
  EXPECT_EQ(built["facility"]["level"], 0);
  EXPECT_EQ(Upgrade("ch_001")["note"], "no free worker") << "assets and facilities share the workers";

  now_ += 239 * 1000;
  EXPECT_TRUE(economy_->FacilitiesOf(1001)[0]["isUpgrading"]) << "a second before its end";
  // Reaches the castle's 240 seconds exactly, and no call is made before the restart. The new
  // economy therefore has to finish the upgrade from the stored state and the clock.
  now_ += 1000;
  Open();  // a restarted server
  const Json facilities = economy_->FacilitiesOf(1001);
  // A slot enters the list once building on it has begun: the castle and the mill are here, while
  // the untouched slots are not. Account 1002 below has just its castle.
  ASSERT_EQ(facilities.size(), 2u);
  EXPECT_EQ(facilities[0]["modelId"], "skyland_castle");
  EXPECT_EQ(facilities[0]["level"], 2);
  EXPECT_FALSE(facilities[0]["isUpgrading"]);
  EXPECT_EQ(facilities[1]["modelId"], "skyland_mill_01");
  EXPECT_EQ(facilities[1]["level"], 1) << "built";
  EXPECT_EQ(economy_->FacilitiesOf(1002).size(), 1u) << "each account its own island";
}

TEST_F(FortressEconomyTest, FacilityUpgradesThatCannotStartChangeNothing) {
  Open();
  struct Refused {
    const char* token;
    const char* modelId;
    const char* note;
  };
  // Account "b" is at level 1 and "a" at level 2. The tower's first level asks for player level 3,
  // but the note must name 10, because the slot's unlock level is the higher of the two.
  for (const Refused& r : {Refused{"b", "skyland_tower_01", "player level 10 is needed"},
                           Refused{"a", "skyland_tower_01", "player level 10 is needed"},
                           Refused{"a", "nowhere", "no such facility"},
                           Refused{"stranger", "skyland_castle", "not signed in"}}) {
    const Json answer = Call("UserFacilityUpgradeRequest", {{"modelId", r.modelId}}, r.token);
    EXPECT_FALSE(answer["success"]) << r.modelId;
    EXPECT_EQ(answer["note"], r.note) << r.modelId;
  }
  EXPECT_EQ(Wallet()["gold"], 1000);
  EXPECT_EQ(Wallet("b")["gold"], 1000);
  EXPECT_FALSE(economy_->FacilitiesOf(1001)[0]["isUpgrading"]);
  // The refused tower must not leave an entry behind, so the castle is still alone.
  EXPECT_EQ(economy_->FacilitiesOf(1001).size(), 1u);
}

TEST_F(FortressEconomyTest, AFacilityFinishesNowAtTheServersPriceOnlyAndAnAdvertisementNeedsItsOwnKind) {
  Open();
  ASSERT_TRUE(Call("UserFacilityUpgradeRequest", {{"modelId", "skyland_castle"}})["success"]);
  now_ += 60 * 1000;  // 3 min left: 1.5 gems, rounded up
  const Json forged = Call("UserFacilityUpgradeNowRequest", {{"modelId", "skyland_castle"}, {"expendCost", 0}});
  EXPECT_FALSE(forged["success"]);
  EXPECT_EQ(forged["note"], "the price has changed");
  EXPECT_EQ(Wallet()["gem"], 100);

  // An open reservation of the asset kind must not serve a facility, so the reduction below is
  // refused until one of the facility kind is made.
  ASSERT_TRUE(Reserve("ASSET_REDUCE_TIME")["isReserved"]);
  EXPECT_EQ(Call("UserFacilityReduceTimeRequest", {{"modelId", "skyland_castle"}})["note"],
            "no advertisement was reserved");
  ASSERT_TRUE(Reserve("FACILITY_REDUCE_TIME")["isReserved"]);
  const Json reduced = Call("UserFacilityReduceTimeRequest", {{"modelId", "skyland_castle"}});
  ASSERT_TRUE(reduced["success"]) << reduced;
  EXPECT_EQ(reduced["reduceTimeRate"], 50);
  EXPECT_EQ(reduced["reducedSeconds"], 90);
  EXPECT_EQ(reduced["adStatus"]["todayCount"], 1);

  // The advertisement halved the 180 seconds left to 90, which is 0.025 hours: 0.025 * 30 = 0.75,
  // rounded up to 1 gem. The offer of 5 is accepted, but only that 1 is taken.
  const Json done = Call("UserFacilityUpgradeNowRequest", {{"modelId", "skyland_castle"}, {"expendCost", 5}});
  ASSERT_TRUE(done["success"]) << done;
  EXPECT_EQ(done["expendCost"], 1);
  EXPECT_EQ(done["facility"]["level"], 2);
  EXPECT_TRUE(done["upgradingStatus"]["upgradings"].empty());
  EXPECT_EQ(Wallet()["gem"], 99);
}

TEST_F(FortressEconomyTest, AFacilityPricedInAResourceTakesItFromTheWalletAndTheUserDetailCarriesIt) {
  Open();
  // Replaces the rule that Open installed. The last threshold of the sample master is 5000 and
  // counts as reached at exactly that value.
  economy_->SetBaseExp([](std::int32_t) { return 5000; });  // level 10: the tower's slot is open
  Json detail = {{"userInfo", {{"exp", 5000}}}};
  economy_->FillUserDetail(1001, detail);
  // Compares the complete wallet of a new account, so a changed starting balance or an added
  // resource has to be reflected here too.
  EXPECT_EQ(detail["wallet"], (Json{{"gem", 100}, {"gemFree", 100}, {"gold", 1000}, {"blue", 500}, {"purple", 500},
                                    {"wood", 300}, {"stone", 300}, {"iron", 100}, {"food", 200}, {"sheep", 5}}));

  const Json started = Call("UserFacilityUpgradeRequest", {{"modelId", "skyland_tower_01"}});
  ASSERT_TRUE(started["success"]) << started;
  EXPECT_EQ(started["consumedCost"], (Json{{"currency", "stone"}, {"amount", -200}, {"newBalance", 100},
                                           {"previousBalance", 300}}));
  EXPECT_EQ(Wallet()["stone"], 100);
  EXPECT_EQ(Wallet()["gold"], 1000) << "only the resource it is priced in";
  // The tower's first level takes 120 seconds, so it has just been built. The next request then
  // concerns level 2, and 100 stone is left of the 400 it costs.
  now_ += 120 * 1000;
  const Json next = Call("UserFacilityUpgradeRequest", {{"modelId", "skyland_tower_01"}});
  EXPECT_FALSE(next["success"]);
  EXPECT_EQ(next["note"], "not enough stone") << "level 2 asks 400";
  EXPECT_EQ(Wallet()["stone"], 100);
  EXPECT_EQ(Wallet("b")["stone"], 300);
}

TEST_F(FortressEconomyTest, ACreditAddsToAWalletBalanceOnly) {
  Open();
  EXPECT_TRUE(economy_->Credit(1001, "gold", 500));
  // A gem credit raises both gem and gemFree by the same 50, so each goes from 100 to 150 below.
  EXPECT_TRUE(economy_->Credit(1001, "gem", 50));
  EXPECT_TRUE(economy_->Credit(1001, "stone", 5));
  // An unknown currency is refused and not added to the wallet as a new balance, and a negative
  // amount cannot be used to take money away.
  EXPECT_FALSE(economy_->Credit(1001, "wool", 5));
  EXPECT_FALSE(economy_->Credit(1001, "gold", -5));
  const Json wallet = Wallet();
  EXPECT_EQ(wallet["stone"], 305);
  EXPECT_EQ(wallet["gold"], 1500);
  EXPECT_EQ(wallet["gem"], 150);
  EXPECT_EQ(wallet["gemFree"], 150);
  EXPECT_EQ(Wallet("b")["gold"], 1000);
}

// The first hour costs 30 gems and each later one 20, up to hour 24, with a started gem rounded
// up. For 8100 seconds, or 2.25 hours, that is 30 + 1.25 * 20 = 55. One second already costs 1.
// Thirty hours lies past the last band and stays at the full 30 + 23 * 20 = 490.
TEST(LocalEconomyRulesTest, TheFinishNowPriceWalksTheBands) {
  const LocalEconomyRules rules;
  const struct {
    double seconds;
    int gems;
  } cases[] = {{0, 0}, {1, 1}, {1800, 15}, {3600, 30}, {5400, 40}, {8100, 55}, {30 * 3600, 490}};
  for (const auto& c : cases) EXPECT_EQ(rules.UpgradeNowCost(c.seconds / 3600.0), c.gems) << c.seconds;
}

}  // namespace
}  // namespace hv::devserver
