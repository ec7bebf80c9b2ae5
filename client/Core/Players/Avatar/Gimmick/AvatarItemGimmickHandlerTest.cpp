/*
 * Checks how the words of worn items become the world's gravity, first in the parser alone and
 * then in the handler running in a scene. The fixture writes the words into the master file,
 * starts the handler and equips items through the repository, whose events set off the updates.
 * The outcome is read from PhysicsService, where the item gravity meets settings of other
 * priorities. Updates are asynchronous, so a test has to settle after a change before it reads.
 */
#include "Core/Players/Avatar/Gimmick/AvatarItemGimmickHandler.h"
#include "Core/Players/Avatar/Gimmick/ItemGravity.h"

#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

// An address ends in the id of the item's master entry, here "item-sample_hat", and that shorter
// id is what SetGimmicks takes.
const std::string kHatId = "common::item::Item::item-sample_hat";
const std::string kBandId = "common::item::Item::item-sample_band";

TEST(AvatarItemGravityWords, ARemainderReadsAsAnInvariantNumberOrNotAtAll) {
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"3.5", 3.5f}, {"-2", -2.f}, {"1e1", 10.f}, {" 0.5 ", 0.5f}, {"+4", 4.f}, {".5", 0.5f},
      {"abc", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt}, {"3.5x", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e99", std::nullopt}, {"+-1", std::nullopt},
  };
  // "1e99" starts like a number but overflows a float, and reading "1,5" stops at the comma; both
  // give none rather than a clipped or partial value.
  for (const Case& c : cases) EXPECT_EQ(ItemGravity::ParseValue(c.text), c.value) << c.text;

  // The first word that names a gravity decides; the number is read from the ninth
  // character of the word, so the keyword counts only at its start.
  EXPECT_EQ(ItemGravity::FromWords({"sparkle", "gravity:3.5", "moon-gravity"}), 3.5f);
  // "x" is no number, so the search goes on to the next word instead of ending with none.
  EXPECT_EQ(ItemGravity::FromWords({"gravity:x", "moon-gravity"}), 1.62f);
  // The first eight characters are "low-grav", which leaves "ity:2" to be parsed, and that does
  // not start like a number.
  EXPECT_EQ(ItemGravity::FromWords({"low-gravity:2"}), std::nullopt);
  EXPECT_EQ(ItemGravity::FromWords({}), std::nullopt);
}

class AvatarItemGimmickHandlerTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    Repo().Init();
  }
  // The handler keeps plain pointers to the services, so its object is destroyed before the base
  // fixture is torn down.
  void TearDown() override {
    if (root_) engine::DestroyNow(root_.Get());
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }
  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  float Gravity() { return ServiceLocator::Get<PhysicsService>()->Gravity().Value(); }
  void SetGimmicks(const std::string& id, std::vector<std::string> words) {
    const auto path = ContentDir() / "avatar/master/item.json";
    std::ifstream in(path);
    devserver::Json master = devserver::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    for (auto& entry : master["avatars"]) {
      if (entry["id"] == id) entry["gimmicks"] = words;
    }
    WriteContent("avatar/master/item.json", master.dump());
  }
  AvatarItemGimmickHandler* Start() {
    auto* object = engine::SceneObject::Create("World");
    root_ = object;
    auto* handler = object->AddComponent<AvatarItemGimmickHandler>();
    // Has to come before the first frame, because the three service pointers are null until then.
    handler->Construct(ServiceLocator::Get<AvatarRepository>(), ServiceLocator::Get<AvatarMasterDataService>(),
                       ServiceLocator::Get<PhysicsService>());
    engine::testing::RunFrames(1);
    return handler;
  }
  // An event starts the update; let it finish.
  void Equip(const std::string& address, int slot) {
    Repo().SetItem(std::make_shared<ItemEquipData>(ItemEquipData{address, {{}}}), slot);
    Settle();
  }
  void Settle() {
    int frames = 0;
    // The frame count rises only on frames where no master data is loading, so the wait ends on
    // the fourth such frame, however long the load takes.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !ServiceLocator::Get<AvatarMasterDataService>()->IsLoadingMasterData() && ++frames > 3;
    }));
  }

  engine::Ref<engine::SceneObject> root_;
};

TEST_F(AvatarItemGimmickHandlerTest, TheFirstGravityWordOfTheWornItemsDecidesAndAnOperatorStillWins) {
  SetGimmicks("item-sample_hat", {"sparkle", "gravity:3.5", "moon-gravity"});
  SetGimmicks("item-sample_band", {"moon-gravity"});
  auto* handler = Start();
  EXPECT_FLOAT_EQ(Gravity(), 9.81f) << "nothing before the first event";

  Equip(kHatId, 0);
  EXPECT_FLOAT_EQ(Gravity(), 3.5f);
  EXPECT_EQ(handler->GimmickWords(), (std::vector<std::string>{"sparkle", "gravity:3.5", "moon-gravity"}));

  // The band in slot 1 only adds words after the hat's.
  Equip(kBandId, 1);
  EXPECT_FLOAT_EQ(Gravity(), 3.5f);
  Repo().RemoveItem(kHatId, false);
  Settle();
  EXPECT_FLOAT_EQ(Gravity(), 1.62f);

  auto* physics = ServiceLocator::Get<PhysicsService>();
  physics->SetGravity(20.f, PhysicsService::PriorityType::Admin);
  // The update runs while the Admin value covers it. Its 3.5 is kept under the AvatarItem priority
  // and shows once the Admin entry is reset.
  Equip(kHatId, 0);
  EXPECT_FLOAT_EQ(Gravity(), 20.f);
  physics->ResetGravity(PhysicsService::PriorityType::Admin);
  EXPECT_FLOAT_EQ(Gravity(), 3.5f);

  // Items in event slots do not count.
  Repo().RemoveAllItems();
  Settle();
  EXPECT_FLOAT_EQ(Gravity(), 9.81f);
  Repo().SetItem(std::make_shared<ItemEquipData>(ItemEquipData{kBandId, {{}}}), -1);
  Settle();
  EXPECT_FLOAT_EQ(Gravity(), 9.81f);
}

TEST_F(AvatarItemGimmickHandlerTest, NearDefaultAndUnreadableWordsWithdrawTheItemGravity) {
  struct Case {
    std::vector<std::string> words;
    float gravity;
  } cases[] = {
      {{"gravity:9.8"}, 9.81f},
      {{"gravity:heavy"}, 9.81f},
      {{"gravity:heavy", "gravity:-2"}, -2.f},
      {{"gravity:1e1"}, 10.f},
  };
  Start();
  auto* physics = ServiceLocator::Get<PhysicsService>();
  for (const Case& c : cases) {
    // Puts a value of 5 in the handler's own entry, so that a withdrawn entry (9.81) can be told
    // from one that was left alone (5). For "gravity:9.8" the result is exactly the default, not
    // 9.8.
    physics->SetGravity(5.f, PhysicsService::PriorityType::AvatarItem);
    SetGimmicks("item-sample_hat", c.words);
    ServiceLocator::Get<AvatarMasterDataService>()->Initialize();
    Equip(kHatId, 0);
    EXPECT_FLOAT_EQ(Gravity(), c.gravity) << c.words.back();
    Repo().RemoveAllItems();
    Settle();
  }
}

TEST_F(AvatarItemGimmickHandlerTest, AnItemMissingFromItsCollectionLeavesTheGravityAlone) {
  SetGimmicks("item-sample_hat", {"moon-gravity"});
  auto* handler = Start();
  Equip(kHatId, 0);
  ASSERT_FLOAT_EQ(Gravity(), 1.62f);
  Repo().SetItem(std::make_shared<ItemEquipData>(ItemEquipData{"common::item::Item::item-ghost", {{}}}), 1);
  // The update started by SetItem fails unobserved, so the test calls the method itself to see the
  // exception.
  EXPECT_THROW(Await(handler->UpdateAvatarItemGimmick()), engine::NotFoundException);
  EXPECT_FLOAT_EQ(Gravity(), 1.62f);
}

}  // namespace
}  // namespace hv
