// The enemy-AI test scene's presenter: its flag, the summons once the area is imported
// (one minion per skin on a ring around the player), and nothing after it is gone.
#include "Core/Games/Raid/EnemyAI/EnemyAIPresenter.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace hv {
namespace {

using engine::Vector3;
using engine::testing::RunFrames;

// The local player standing still where the test puts it.
class StandingActor final : public ICharacterActor {
 public:
  explicit StandingActor(Vector3 at) : object_(engine::SceneObject::Create("Player")) {
    object_->transform().SetPosition(at);
  }
  // Runs when the fixture's members are destroyed, after TearDown, so the player outlasts the
  // presenter and handler that point to it.
  ~StandingActor() override { engine::DestroyNow(object_); }
  engine::SceneObject& ActorObject() override { return *object_; }
  Vector3 WorldCenter() const override { return object_->transform().position(); }
  Vector3 Velocity() const override { return Vector3::Zero(); }
  void SetVelocity(Vector3) override {}
  bool IsGrounded() const override { return true; }
  void ForceNotGrounded(int) override {}
  void Teleport(Vector3 position, engine::Quaternion) override { object_->transform().SetPosition(position); }
  engine::RigidBody* Body() override { return nullptr; }

 private:
  engine::SceneObject* object_;
};

// Builds the scene by hand in place of the lifetime scope: the summon handler sits on an object of
// its own, and the presenter is set up but not started. A test starts it by activating the scene
// and lets the area finish by setting `imported`.
class EnemyAIPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.emplace();
    handler = engine::SceneObject::Create("Summon")->AddComponent<RaidBattleSummonHandler>();
    handler->SetMinionTemplate(BuildMinionTemplate(&handler->object()));
    scene = engine::SceneObject::Create("EnemyAI");
    // Kept inactive so that OnStart can't run before SetParts and Construct below have given it
    // the import signal and the handler.
    scene->SetActive(false);
    presenter = scene->AddComponent<EnemyAIPresenter>();
    // Two skins with an item between them and a text that is no address at the end: the list
    // covers both reasons for skipping, and a good entry after a bad one.
    presenter->SetParts(imported.AsReadOnly(),
                        {"common::skin::Skin::avatar-sample_lite", "common::item::Item::item-sample_hat",
                         "common::skin::Skin::avatar-sample_vrm1", "not an address"},
                        "common::item::Item::item-sample_band");
    presenter->Construct(handler, &player, area->receiver.get(), nullptr, Model(),
                         ServiceLocator::Get<UserRepositorySlot>(), ServiceLocator::Get<RoomSenderFilter>(),
                         ServiceLocator::TryGet<IOnlineUsersManager>(), ServiceLocator::TryGet<IRoomChannel>());
  }
  // The receiver belongs to the area and was handed to the handler, so the area goes last. The
  // scene may already be gone, as a test can destroy it and set the pointer to null.
  void TearDown() override {
    if (scene) engine::DestroyNow(scene);
    engine::DestroyNow(&handler->object());
    area.reset();
  }
  static EnemyAIModel* Model() { return ServiceLocator::Get<EnemyAIModel>(); }

  // Members are destroyed in reverse order, so the loop and the services have to stand above the
  // objects that live in them.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  std::optional<testing::OnlinePlayersArea> area;
  StandingActor player{{10, 0, 5}};
  engine::ReactiveProperty<bool> imported{false};
  RaidBattleSummonHandler* handler = nullptr;
  engine::SceneObject* scene = nullptr;
  EnemyAIPresenter* presenter = nullptr;
};

TEST_F(EnemyAIPresenterTest, StartingSetsTheFlagAndTheImportedAreaGetsOneMinionPerSkinAroundThePlayer) {
  EXPECT_FALSE(Model()->IsActive());
  scene->SetActive(true);
  RunFrames(3);
  EXPECT_TRUE(Model()->IsActive());
  EXPECT_TRUE(handler->Minions().empty()) << "nothing before the area stands";

  imported.SetValue(true);
  RunFrames(2);
  const auto& minions = handler->Minions();
  // Of the four addresses only places 0 and 2 are skins, so two minions are expected and not four.
  ASSERT_EQ(minions.size(), 2u) << "the item and the stray text are no skins";
  for (const auto& minion : minions) {
    ASSERT_TRUE(minion);
    EXPECT_EQ(minion->TeamId(), EnemyAIPresenter::TeamId);
    // Only the horizontal distance is compared, so the height at which a minion stands doesn't
    // matter.
    const Vector3 offset = minion->Position() - player.WorldCenter();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), EnemyAIPresenter::RingRadius, 0.3f);
  }
  // Slots 0 and 2 of four lie opposite each other, about 12 apart, well above the radius of 6.
  // Minions packed into neighbouring places would be closer than that.
  EXPECT_GT((minions[0]->Position() - minions[1]->Position()).magnitude(), EnemyAIPresenter::RingRadius)
      << "apart on the ring";
  RunFrames(5);
  EXPECT_EQ(handler->Minions().size(), 2u) << "summoned once";
}

// Destroying the scene cancels the token that SummonAsync waits with, so the later import finds no
// run to resume. The handler is on another object and survives, which lets its empty list be
// checked.
TEST_F(EnemyAIPresenterTest, APresenterGoneBeforeTheImportSummonsNothing) {
  scene->SetActive(true);
  RunFrames(2);
  engine::DestroyNow(scene);
  scene = nullptr;
  imported.SetValue(true);
  RunFrames(5);
  EXPECT_TRUE(handler->Minions().empty());
}

}  // namespace
}  // namespace hv
