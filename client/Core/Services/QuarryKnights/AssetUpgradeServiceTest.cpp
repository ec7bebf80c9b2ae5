// The economy services against the development server: what the server decides comes
// back into the displayed balances, the asset store and the queue.
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"

#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hv {
namespace {

using Pair = QKUserDataService::Pair;

// Signs up an account before each test, after the base fixture's own SetUp, so the tests can count
// on the opening balances: 500 purple, 100 gems and two free workers of two.
class AssetUpgradeServiceTest : public testing::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SignUp("Economist");
  }
  QKUserDataService* User() { return ServiceLocator::Get<QKUserDataService>(); }
  UserAssetService* Assets() { return ServiceLocator::Get<UserAssetService>(); }
  AssetUpgradeService* Upgrades() { return ServiceLocator::Get<AssetUpgradeService>(); }
};

TEST_F(AssetUpgradeServiceTest, AnUpgradeIsPaidAndFinishedNowAtTheServersPriceButNotAtAForgedOne) {
  EXPECT_EQ(User()->Purple().Value(), 500);
  EXPECT_EQ(User()->Worker().Value(), (Pair{2, 2}));
  const auto held = Await(Assets()->RequestGetUserAssetsAsync());
  ASSERT_EQ(held.size(), 6u);
  ASSERT_NE(Assets()->Find("character", "ch_001"), nullptr);

  const proto::UserAssetUpgradeResponse started = Await(Upgrades()->UpgradeAsync("ch_001"));
  ASSERT_TRUE(started.success()) << started.note();
  // The cost of 100 has reached the displayed balance through the reply alone; no fresh load of
  // the user data lies between. The worker pair moves from {2, 2} to {1, 2} with it.
  EXPECT_EQ(User()->Purple().Value(), 500 - 100);
  EXPECT_EQ(User()->Worker().Value(), (Pair{1, 2}));
  EXPECT_TRUE(Assets()->Find("character", "ch_001")->isupgrading());
  EXPECT_EQ(ServiceLocator::Get<UpgradingStatusService>()->Status().upgradings_size(), 1);
  const auto reduce = ServiceLocator::Get<AdRewardStatusCacheService>()->GetAdRewardStatus(proto::ASSET_REDUCE_TIME);
  ASSERT_TRUE(reduce.has_value());
  EXPECT_EQ(reduce->remainingcount(), 5);

  // A price of 0 is refused. Since an unsuccessful reply is not applied, gems, asset and workers
  // must all read as they did before the call.
  const proto::UserAssetUpgradeNowResponse forged = Await(Upgrades()->UpgradeNowAsync("ch_001", 0));
  EXPECT_FALSE(forged.success());
  EXPECT_EQ(User()->Gems().Value(), 100);
  EXPECT_TRUE(Assets()->Find("character", "ch_001")->isupgrading());
  EXPECT_EQ(User()->Worker().Value(), (Pair{1, 2}));

  const proto::UserAssetUpgradeNowResponse done =
      Await(Upgrades()->UpgradeNowAsync("ch_001", started.upgradenowcost()));
  ASSERT_TRUE(done.success()) << done.note();
  // A minute left at 30 gems an hour, rounded up.
  EXPECT_EQ(done.expendcost(), 1);
  EXPECT_EQ(User()->Gems().Value(), 100 - 1);
  EXPECT_EQ(Assets()->Find("character", "ch_001")->level(), 2);
  EXPECT_FALSE(Assets()->Find("character", "ch_001")->isupgrading());
  EXPECT_EQ(User()->Worker().Value(), (Pair{2, 2}));

  // What is displayed is what the server holds.
  Await(AreaInformationService::GetUserInfo());
  // The balances were adjusted locally until here, so a match after the reload shows that 100 - 1
  // gems and 500 - 100 purple agree with the server's own books.
  EXPECT_EQ(User()->Gems().Value(), 99);
  EXPECT_EQ(User()->Purple().Value(), 400);
  EXPECT_EQ(Assets()->Find("character", "ch_001")->level(), 2);
}

TEST_F(AssetUpgradeServiceTest, WithoutAFreeWorkerTheServerRefusesAndNothingIsTaken) {
  // The two upgrades are paid in different resources and use up both workers. The third is
  // refused, so purple and blue stay at 400 each, and the refusal is the last text shown.
  ASSERT_TRUE(Await(Upgrades()->UpgradeAsync("ch_001")).success());
  ASSERT_TRUE(Await(Upgrades()->UpgradeAsync("wp_001")).success());
  EXPECT_FALSE(Upgrades()->HasFreeWorker());
  const auto refused = Await(Upgrades()->UpgradeAsync("ch_002"));
  EXPECT_FALSE(refused.success());
  EXPECT_EQ(User()->Purple().Value(), 400);
  EXPECT_EQ(User()->Blue().Value(), 400);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back(), "no free worker");
}

TEST_F(AssetUpgradeServiceTest, AWatchedAdvertisementShortensTheUpgradeAndUpdatesTheCachedStock) {
  ASSERT_TRUE(Await(Upgrades()->UpgradeAsync("wp_001")).success());
  // Taken as a plain number, because the stored asset changes with the later reply. The refused
  // call in between must leave the end time alone.
  const auto endBefore = Assets()->Find("weapon", "wp_001")->upgradeendat().seconds();
  EXPECT_FALSE(Await(Upgrades()->ReduceTimeAsync("wp_001")).success()) << "no advertisement reserved";
  EXPECT_EQ(Assets()->Find("weapon", "wp_001")->upgradeendat().seconds(), endBefore);

  ASSERT_TRUE(Await(ServiceLocator::Get<WatchAdsService>()->Reserve(proto::ASSET_REDUCE_TIME)).isreserved());
  const auto reduced = Await(Upgrades()->ReduceTimeAsync("wp_001"));
  ASSERT_TRUE(reduced.success()) << reduced.note();
  EXPECT_EQ(reduced.reducetimerate(), 50);
  // The expected end comes from the seconds the reply says were cut; one second of slack covers
  // rounding to whole seconds.
  EXPECT_NEAR(Assets()->Find("weapon", "wp_001")->upgradeendat().seconds(), endBefore - reduced.reducedseconds(), 1);
  EXPECT_EQ(ServiceLocator::Get<AdRewardStatusCacheService>()->GetAdRewardStatus(proto::ASSET_REDUCE_TIME)
                ->remainingcount(),
            4);
  const auto& queued = ServiceLocator::Get<UpgradingStatusService>()->Status();
  // One entry means that the time reduction updated the queued upgrade instead of adding another.
  // The queue's end is converted to milliseconds, hence the division by 1000 before it is compared
  // with the asset's seconds.
  ASSERT_EQ(queued.upgradings_size(), 1);
  EXPECT_EQ(UpgradingStatusService::ToUnixMs(queued.upgradings(0).upgradeendat()) / 1000,
            Assets()->Find("weapon", "wp_001")->upgradeendat().seconds());
}

TEST_F(AssetUpgradeServiceTest, WalletAndAdvertisementGemsComeFromTheServer) {
  auto* payment = ServiceLocator::Get<QKPaymentService>();
  const auto wallet = Await(payment->GetWalletAsync());
  EXPECT_EQ(wallet.wallet().gem(), 100);
  auto* cache = ServiceLocator::Get<AdRewardStatusCacheService>();
  // The cache starts its load without awaiting it, so the test runs until the flag is set. Before
  // that, the lookup below could return an empty optional, and it is dereferenced unchecked.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return cache->IsInitialized(); }));
  EXPECT_EQ(cache->GetAdRewardStatus(proto::GEM_FREE)->remainingcount(), 5);

  EXPECT_FALSE(Await(payment->ReceiveAdRewardGemAsync()).success()) << "no reservation";
  ASSERT_TRUE(Await(ServiceLocator::Get<WatchAdsService>()->Reserve(proto::GEM_FREE)).isreserved());
  // The reservation turns into 10 gems, 100 to 110, and uses one of the five advertisements,
  // leaving 4. It is spent by this call, so the next claim fails and the wallet stays at 110.
  const auto granted = Await(payment->ReceiveAdRewardGemAsync());
  ASSERT_TRUE(granted.success()) << granted.note();
  EXPECT_EQ(granted.walletchanges().newbalance(), 110);
  EXPECT_EQ(granted.adstatus().remainingcount(), 4);
  EXPECT_FALSE(Await(payment->ReceiveAdRewardGemAsync()).success()) << "a reservation is used once";
  EXPECT_EQ(Await(payment->GetWalletAsync()).wallet().gem(), 110);
}

}  // namespace
}  // namespace hv
