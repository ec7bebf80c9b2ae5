/*
 * Exercises the asset table, the upgrade queue and the resource balances through the services that
 * the locator creates, with only the server clock replaced. Published asset records are collected
 * as short strings in order of arrival, so one comparison checks content, order and the absence of
 * extra events. Time moves only when a test changes the clock, and the queue notices it only when
 * frames are run.
 */
#include "Core/Services/QuarryKnights/UserAssetService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

// Stands still until a test writes `ms`, which puts the moment before an end time and the end time
// itself within exact reach.
class ManualServerClock final : public IUnixtimeService {
 public:
  int64_t UnixtimeSecOnServer() const override { return ms / 1000; }
  int64_t UnixtimeMsecOnServer() const override { return ms; }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const ServerTimeReading> Reading() const override { return reading_; }
  int64_t ms = 1'800'000'000'000;

 private:
  std::shared_ptr<ServerTimeReading> reading_ = std::make_shared<ServerTimeReading>();
};

// The quantity is fixed at 1, so any other number in the published strings comes from a prize.
proto::UserAsset Held(const std::string& type, const std::string& id, int level, bool upgrading = false) {
  proto::UserAsset asset;
  asset.set_assettype(type);
  asset.set_assetid(id);
  asset.set_quantity(1);
  asset.set_level(level);
  asset.set_isupgrading(upgrading);
  return asset;
}

// Splits the end time the opposite way to ToUnixMs, so that it comes back to the same millisecond:
// 1,800,000,001,000 becomes 1,800,000,001 s and 0 ns.
proto::UpgradingItem Running(proto::UpgradeTargetType type, const std::string& id, int level, int64_t endMs) {
  proto::UpgradingItem item;
  item.set_targettype(type);
  item.set_targetid(id);
  item.set_level(level);
  item.set_isupgrading(true);
  item.mutable_upgradeendat()->set_seconds(endMs / 1000);
  item.mutable_upgradeendat()->set_nanos(static_cast<int>(endMs % 1000) * 1'000'000);
  return item;
}

class UserAssetServiceTest : public ::testing::Test {
 protected:
  UserAssetServiceTest() {
    // This may come after the queue service has been created, because the queue looks the clock up
    // on each update rather than keeping it.
    ServiceLocator::Add<IUnixtimeService>(clock_);
    assets_->OnUpdateUserAsset()
        .Subscribe([this](const proto::UserAsset& a) {
          // Written as id, level and quantity: "ch001:2x3" is ch001 at level 2, held three times.
          published_.push_back(a.assetid() + ":" + std::to_string(a.level()) + "x" + std::to_string(a.quantity()));
        })
        .AddTo(subscriptions_);
  }

  engine::testing::TestLoop loop_;
  // Declared ahead of the members that call the locator, since members are initialised in this
  // order; destruction runs in reverse, so the subscriptions end before the scope does.
  testing::ServiceLocatorTestScope services_;
  ManualServerClock* clock_ = new ManualServerClock();
  UserAssetService* assets_ = ServiceLocator::Get<UserAssetService>();
  UpgradingStatusService* queue_ = ServiceLocator::Get<UpgradingStatusService>();
  engine::CompositeDisposable subscriptions_;
  std::vector<std::string> published_;
};

TEST_F(UserAssetServiceTest, UserDetailsAndPrizesStoreAndPublishOnlyWhatChanged) {
  auto detail = std::make_shared<proto::UserDetail>();
  *detail->add_characters() = Held("character", "ch001", 2);
  *detail->add_weapons() = Held("weapon", "wp001", 1);
  ServiceLocator::Get<AreaInformationRecords>()->latestUserInfo.SetValue(detail);
  // No frame has been run: the records are stored and published within SetValue, characters before
  // weapons.
  EXPECT_EQ(published_, (std::vector<std::string>{"ch001:2x1", "wp001:1x1"}));
  assets_->UpdateUserAsset(Held("character", "ch001", 2));
  EXPECT_EQ(published_.size(), 2u) << "an equal record publishes nothing";

  // A held character grows by the prize's quantity (and is published: changed on a copy);
  // a new weapon is held at level 1; other prizes change nothing.
  const struct {
    const char* type;
    // The "emote" row reuses the id ch001 to show that the prize type decides, not the id.
    const char* id;
    int quantity;
  } prizes[] = {{"character", "ch001", 2}, {"weapon", "wp009", 1}, {"currency", "gem", 50}, {"emote", "ch001", 1}};
  for (const auto& p : prizes) {
    proto::PrizeItem prize;
    prize.set_prizetype(p.type);
    prize.set_prizeid(p.id);
    prize.set_quantity(p.quantity);
    assets_->AddPrizeItem(prize);
  }
  // The character goes from 1 to 1 + 2 = 3 and keeps level 2, while the last two prizes add no
  // event.
  EXPECT_EQ(published_, (std::vector<std::string>{"ch001:2x1", "wp001:1x1", "ch001:2x3", "wp009:1x1"}));
  EXPECT_EQ(assets_->Find("character", "ch001")->quantity(), 3);
  // Counts types, not records: "character" and "weapon" have a table, and the ignored prizes
  // created none.
  EXPECT_EQ(assets_->Assets().size(), 2u);
}

TEST_F(UserAssetServiceTest, TheQueueFinishesUpgradesByTheServerClockAndFreesTheirWorkers) {
  // Both records must be held before the queue finishes anything, as a completion updates only a
  // held record.
  assets_->UpdateUserAsset(Held("character", "ch001", 1, true));
  assets_->UpdateUserAsset(Held("weapon", "wp001", 3, true));
  // Drops the two events caused by storing the records above.
  published_.clear();
  proto::UpgradingStatus status;
  status.set_workers(2);
  *status.add_upgradings() = Running(proto::UPGRADE_TARGET_TYPE_CHARACTER, "ch001", 1, clock_->ms + 1000);
  *status.add_upgradings() = Running(proto::UPGRADE_TARGET_TYPE_WEAPON, "wp001", 3, clock_->ms + 5000);
  queue_->UpdateUpgradingStatus(status);
  auto* user = ServiceLocator::Get<QKUserDataService>();
  // Both workers are busy: 2 - 2 = 0 free of 2.
  EXPECT_EQ(user->Worker().Value(), (QKUserDataService::Pair{0, 2}));

  // One millisecond short of the character's end at +1000, so nothing may finish yet.
  clock_->ms += 999;
  engine::testing::RunFrames(2);
  EXPECT_TRUE(published_.empty());
  // Now exactly at the end time, which already counts as passed.
  clock_->ms += 1;
  engine::testing::RunFrames(1);
  EXPECT_EQ(published_, (std::vector<std::string>{"ch001:2x1"}));
  EXPECT_FALSE(assets_->Find("character", "ch001")->isupgrading());
  // One upgrade still runs, which leaves 2 - 1 = 1 worker free.
  EXPECT_EQ(user->Worker().Value(), (QKUserDataService::Pair{1, 2}));

  // A queue without the weapon's entry finishes it at once (finished by the server).
  status.clear_upgradings();
  // The weapon still had 4000 ms to go, so its completion comes from the comparison of queues and
  // needs no frame. The message keeps its worker count of 2, since only the entries were cleared.
  queue_->UpdateUpgradingStatus(status);
  EXPECT_EQ(published_, (std::vector<std::string>{"ch001:2x1", "wp001:4x1"}));
  EXPECT_EQ(user->Worker().Value(), (QKUserDataService::Pair{2, 2}));
  // Goes well past the weapon's original end time to show that the dropped entry can't finish a
  // second time.
  clock_->ms += 10'000;
  engine::testing::RunFrames(1);
  EXPECT_EQ(published_.size(), 2u) << "each upgrade finishes once";
}

// Checks the mapping from names to resource kinds together with the balances: each known name adds
// 10 to its own kind, so a name sent to the wrong one would leave one balance short and another
// too high.
TEST(QKUserDataServiceTest, ResourcesGoToTheirOwnBalanceByTheServersName) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* user = ServiceLocator::Get<QKUserDataService>();
  const struct {
    const char* name;
    // Names are matched exactly and by case: "sheep" gives Wool while "wool" gives None, and
    // "Gold" is not "gold".
    QKResourceType kind;
  } names[] = {{"wood", QKResourceType::Wood},     {"stone", QKResourceType::Stone}, {"iron", QKResourceType::Iron},
               {"food", QKResourceType::Food},     {"sheep", QKResourceType::Wool},  {"gold", QKResourceType::Gold},
               {"blue", QKResourceType::Blue},     {"gem", QKResourceType::Gem},     {"purple", QKResourceType::Purple},
               {"Gold", QKResourceType::None},     {"wool", QKResourceType::None},   {"", QKResourceType::None}};
  for (const auto& n : names) {
    EXPECT_EQ(QKBattleData::ToQKResourceType(n.name), n.kind) << n.name;
    user->AddResource(QKBattleData::ToQKResourceType(n.name), 10);
  }
  // Replaces the 10 added in the loop, so the balance ends at 40 - 25 = 15.
  user->SetPurple(40);
  user->AddResource(QKResourceType::Purple, -25);
  EXPECT_EQ(user->Gold().Value(), 10);
  EXPECT_EQ(user->Blue().Value(), 10);
  EXPECT_EQ(user->Gems().Value(), 10);
  EXPECT_EQ(user->Purple().Value(), 15);
  for (QKResourceType kind : {QKResourceType::Wood, QKResourceType::Stone, QKResourceType::Iron,
                              QKResourceType::Food, QKResourceType::Wool}) {
    EXPECT_EQ(user->BalanceOf(kind), 10) << static_cast<int>(kind);
  }
  EXPECT_EQ(user->BalanceOf(QKResourceType::None), 0) << "the unknown names went nowhere";

  // A user detail's wallet sets each resource; one without a wallet keeps them.
  proto::UserDetail detail;
  // Only stone and sheep are set; the wallet's other fields read as 0, which is why wood falls
  // from 10 to 0 below.
  detail.mutable_wallet()->set_stone(250);
  detail.mutable_wallet()->set_sheep(3);
  user->SetUserData(detail);
  EXPECT_EQ(user->Resource(QKResourceType::Stone).Value(), 250);
  EXPECT_EQ(user->BalanceOf(QKResourceType::Wool), 3);
  EXPECT_EQ(user->BalanceOf(QKResourceType::Wood), 0);
  // Has no wallet at all, unlike a wallet full of zeros, so stone stays at 250.
  user->SetUserData(proto::UserDetail{});
  EXPECT_EQ(user->BalanceOf(QKResourceType::Stone), 250);
}

}  // namespace
}  // namespace hv
