/*
 * Drives items, an ornament, the handler and the repository through a test loop, with fakes for
 * sound, vibration and remote players. Items are built by hand under a node and constructed before
 * a frame runs, because their start needs the handler. The tests then touch an item or place
 * remote players, advance the time and read the repository, the numbers gathered in got_ and the
 * state of the visual. Several waits are chosen around the default respawn time of 10 s.
 */
#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"

#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::SceneObject;
using engine::Vector3;

// Counts the effect calls, which shows the player a pick-up was credited to.
struct FakeOnlinePlayer : hv::IOnlinePlayer {
  uint32_t id = 0;
  Vector3 position;
  int effects = 0;
  uint32_t UserId() const override { return id; }
  Vector3 AvatarPosition() const override { return position; }
  void PlayGetItemEffect() override { ++effects; }
};

struct FakeOnlineUsers : hv::IOnlineUsersManager {
  // Held by pointer so that the reference Add returns stays valid when later players make the
  // vector grow.
  std::vector<std::unique_ptr<FakeOnlinePlayer>> players;
  FakeOnlinePlayer& Add(uint32_t id, Vector3 at) {
    players.push_back(std::make_unique<FakeOnlinePlayer>());
    players.back()->id = id;
    players.back()->position = at;
    return *players.back();
  }
  std::vector<hv::IOnlinePlayer*> OnlinePlayers() const override {
    std::vector<hv::IOnlinePlayer*> out;
    for (const auto& p : players) out.push_back(p.get());
    return out;
  }
};

class FieldItemGimmickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sounds_ = new hv::SoundEffectServiceFake();
    hv::ServiceLocator::Add<hv::ISoundEffectService>(sounds_);
    hv::ServiceLocator::Add<hv::IVibrationService>(new hv::VibrationServiceFake());
    online_ = new FakeOnlineUsers();
    hv::ServiceLocator::Add<hv::IOnlineUsersManager>(online_);
    // Wire looks the services up, so they are registered before the handler is made.
    handler_ = SceneObject::Create("Area")->AddComponent<hv::GetItemHandler>();
    Wire(handler_);
    // Local and remote pick-ups both arrive here: got_ tells that an item was taken, while the
    // repository's count tells whether the local player took it.
    handler_->FieldItemGotSubject().Subscribe([this](int32_t n) { got_.push_back(n); }).AddTo(handler_);
  }
  // What the area's scope hands the handler.
  static void Wire(hv::GetItemHandler* handler) {
    handler->Construct(hv::ServiceLocator::Get<hv::FieldItemRepository>(), hv::ServiceLocator::Get<hv::ISoundEffectService>(),
                       hv::ServiceLocator::Get<hv::IVibrationService>(), hv::ServiceLocator::Get<hv::UserRepositorySlot>());
  }
  // A node with a box, and the item copy under it, as the importer leaves them.
  hv::FieldItemGimmick* MakeItem(int32_t number, Vector3 at) {
    auto* node = SceneObject::Create("Coin" + std::to_string(number));
    node->transform().SetPosition(at);
    node->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    auto* copy = SceneObject::Create("FieldItem", node);
    auto* item = copy->AddComponent<hv::FieldItemGimmick>();
    item->SetNumber(number);
    item->Construct(handler_, hv::ServiceLocator::Get<hv::FieldItemRepository>(), sounds_,
                    hv::ServiceLocator::Get<hv::IVibrationService>());
    return item;
  }

  engine::testing::TestLoop loop_;
  // Declared before repo_, whose initialiser asks the registry for the repository; members are
  // built in the order of their declaration.
  hv::testing::ServiceLocatorTestScope services_;
  hv::SoundEffectServiceFake* sounds_ = nullptr;
  FakeOnlineUsers* online_ = nullptr;
  hv::GetItemHandler* handler_ = nullptr;
  std::vector<int32_t> got_;
  hv::FieldItemRepository& repo_ = *hv::FieldItemRepository::GetInstance();
};

TEST_F(FieldItemGimmickTest, StartSwapsWithTheNodeAndAddsAWiderTrigger) {
  auto* item = MakeItem(1, {3, 0, 0});
  engine::testing::RunFrames(1);
  ASSERT_TRUE(item->IsRegistered());
  SceneObject* visual = item->FieldItemObject();
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(visual->name(), "Coin1");
  EXPECT_EQ(visual->transform().parent(), &item->transform());
  EXPECT_TRUE(engine::mathtest::Near(visual->transform().position(), Vector3(3, 0, 0)));
  auto* trigger = item->object().GetComponent<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  EXPECT_EQ(trigger->size(), Vector3(1.5f, 3, 1.5f));
  EXPECT_EQ(repo_.FieldItemObject(), visual);
  auto* second = MakeItem(2, {6, 0, 0});
  engine::testing::RunFrames(1);
  EXPECT_EQ(repo_.FieldItemObject(), visual) << "the first item of the area stays the template";
  // Number 2 is held by the second item, so this one is refused at its start and a lookup still
  // finds the second.
  auto* duplicate = MakeItem(2, {9, 0, 0});
  engine::testing::RunFrames(1);
  EXPECT_TRUE(second->IsRegistered());
  EXPECT_FALSE(duplicate->IsRegistered()) << "a number already taken leaves the item inert";
  EXPECT_FALSE(duplicate->IsGettable());
  EXPECT_EQ(handler_->FindFieldItemGimmick(2), second);
}

TEST_F(FieldItemGimmickTest, LocalPickUpCountsAndComesBackAfterTheRespawnTime) {
  auto* item = MakeItem(7, {0, 0, 0});
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  engine::testing::RunFrames(1);
  item->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(repo_.CurrentItemCount(), 1);
  EXPECT_EQ(got_, (std::vector<int32_t>{7}));
  ASSERT_EQ(sounds_->Calls().size(), 1u);
  EXPECT_EQ(sounds_->Calls()[0].seId, 49);
  EXPECT_FALSE(item->FieldItemObject()->IsActiveSelf());
  EXPECT_TRUE(item->IsCooldown());
  engine::testing::RunFrames(2);
  item->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(repo_.CurrentItemCount(), 1) << "a taken item cannot be taken again";
  // Two frames and 9.5 s stay short of the 10 s respawn time; the further second below passes it.
  engine::testing::AdvanceSeconds(9.5);
  EXPECT_FALSE(item->FieldItemObject()->IsActiveSelf());
  engine::testing::AdvanceSeconds(1);
  EXPECT_TRUE(item->FieldItemObject()->IsActiveSelf());
  EXPECT_FALSE(item->IsCooldown());
  // The rise lasts 0.5 s, so one more second covers it and the visual is back at the local
  // position stored at its start.
  engine::testing::AdvanceSeconds(1);
  EXPECT_TRUE(engine::mathtest::Near(item->FieldItemObject()->transform().localPosition(), Vector3()))
      << "the rise ends at home";
}

TEST_F(FieldItemGimmickTest, RemotePlayersTakeItemsWithinReachOnePerCheck) {
  auto* item = MakeItem(3, {0, 0, 0});
  engine::testing::RunFrames(1);
  // This player stays first in the list for the whole test, so it also shows that one out of reach
  // is passed over and does not end the check.
  auto& far = online_->Add(10, {1.51f, 0, 0});
  engine::testing::AdvanceSeconds(1);
  EXPECT_TRUE(got_.empty()) << "1.51 m is out of reach";
  // At exactly 1.5 m the distance is not greater than the limit, so this player counts. The second
  // one stands closer, at 1 m, but comes later in the list, and the order of the list decides.
  auto& first = online_->Add(11, {1.5f, 0, 0});
  auto& second = online_->Add(12, {0, 0, 1});
  // Longer than the 0.3 s between checks, so at least one check falls inside it; the cooldown then
  // blocks any further one.
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_EQ(got_, (std::vector<int32_t>{3})) << "one pick-up, whoever else stands there";
  EXPECT_EQ(first.effects, 1);
  EXPECT_EQ(second.effects, 0);
  EXPECT_EQ(far.effects, 0);
  EXPECT_EQ(repo_.CurrentItemCount(), 0) << "a remote pick-up does not count for the local player";
  EXPECT_FALSE(item->FieldItemObject()->IsActiveSelf());
}

TEST_F(FieldItemGimmickTest, RemotePickUpsCanBeForbidden) {
  auto* item = MakeItem(4, {0, 0, 0});
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  engine::testing::RunFrames(1);
  // The switch is read at each check, so setting it after the item has started still works, even
  // against a player on the very spot of the item.
  hv::FieldItemGimmick::SetCanBeObtainedByOnlinePlayer(false);
  online_->Add(11, {0, 0, 0});
  engine::testing::AdvanceSeconds(1);
  EXPECT_TRUE(got_.empty());
  item->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(got_, (std::vector<int32_t>{4})) << "the local player still collects";
}

TEST_F(FieldItemGimmickTest, RespawnTimeZeroReappearsAtOnce) {
  repo_.SetItemRespawnTime(0);
  auto* item = MakeItem(5, {0, 0, 0});
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  engine::testing::RunFrames(1);
  item->CharacterTriggerEnter(*actor, nullptr);
  // The wait of 0 s is over within two frames while the rise of 0.5 s has only begun, so the local
  // y lies between -0.5 and 0.
  engine::testing::RunFrames(2);
  EXPECT_TRUE(item->FieldItemObject()->IsActiveSelf());
  EXPECT_LT(item->FieldItemObject()->transform().localPosition().y, 0.f) << "rising from below";
}

TEST_F(FieldItemGimmickTest, EffectFollowsItsItemUnlessTheItemIsSwitchedOff) {
  auto* item = MakeItem(8, {0, 0, 0});
  auto* node = SceneObject::Create("Glow");
  auto* copy = SceneObject::Create("FieldItemEffect", node);
  auto* effect = copy->AddComponent<hv::FieldItemEffectGimmick>();
  effect->SetNumber(8);
  effect->Construct(handler_, hv::ServiceLocator::Get<hv::FieldItemRepository>());
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  engine::testing::RunFrames(1);
  // The ornament has swapped places too, so the object it hides is the node itself.
  ASSERT_EQ(effect->ItemEffectObject(), node);
  item->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_FALSE(node->IsActiveSelf());
  engine::testing::AdvanceSeconds(10.5);
  EXPECT_TRUE(node->IsActiveSelf());

  item->SetEnableGimmick(false);
  // Announces the number through the handler, since a touch on a switched-off item would be
  // refused. The ornament hides, and when its wait ends it finds the item switched off.
  handler_->GetFieldItem(8);
  engine::testing::AdvanceSeconds(10.5);
  EXPECT_FALSE(node->IsActiveSelf()) << "an effect of a switched-off item stays hidden";
  handler_->GetFieldItem(9);
  EXPECT_FALSE(node->IsActiveSelf());
}

TEST_F(FieldItemGimmickTest, HandlerStartResetsANonZeroCountAndReportsNoGachaRules) {
  repo_.GetItem();
  repo_.SetItemRespawnTime(30);
  std::vector<bool> gacha;
  auto* area = SceneObject::Create("NextArea");
  // An inactive area holds back the handler's start until it is wired and subscribed to, so the
  // value it reports at start is not missed.
  area->SetActive(false);
  auto* handler = area->AddComponent<hv::GetItemHandler>();
  Wire(handler);
  handler->IsGachaRuleArea().Subscribe([&](bool b) { gacha.push_back(b); }).AddTo(handler);
  area->SetActive(true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(gacha, (std::vector<bool>{false}));
  EXPECT_EQ(repo_.CurrentItemCount(), 0);
  EXPECT_EQ(repo_.ItemRespawnTime(), 10) << "the reset restores the default respawn time";

  hv::CustomRules collect;
  collect.type = "collect_item";
  collect.data.dropIntervalSec = 30;
  hv::CustomRules prize;
  prize.type = "prize";
  // The collect_item rule alone gives false; it takes the prize rule beside it to give true.
  EXPECT_FALSE(handler->SetCustomRules({collect}));
  EXPECT_TRUE(handler->SetCustomRules({collect, prize}));
  EXPECT_EQ(handler->CollectItemData()->dropIntervalSec, 30);
}

TEST_F(FieldItemGimmickTest, UseItemWithoutAGachaBoxKeepsTheItems) {
  engine::testing::RunFrames(1);  // the handler's start
  // Done after the handler's start, which would reset a count that is not zero.
  repo_.GetItem();
  // One item held meets the one required, so the count is not what stops the throw.
  repo_.SetRequiredItemCount(1);
  handler_->UseItem();
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(repo_.CurrentItemCount(), 1);
  EXPECT_FALSE(handler_->IsThrowing());
}

}  // namespace
