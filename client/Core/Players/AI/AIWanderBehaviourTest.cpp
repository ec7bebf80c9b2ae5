#include "Core/Players/AI/AIWanderBehaviour.h"

#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Character/CharacterStateController.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Layers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

constexpr int kMoveTargetLayer = 21;

// Walks its object by the brain's movement, as the movement state would on flat ground.
class FlatWalker : public engine::Behaviour {
 public:
  engine::Ref<hv::CharacterBrain> brain;
  float speed = 4.f;

 protected:
  void OnUpdate() override {
    const auto move = brain->GetCharacterActions().movement.value;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    transform().SetPosition(transform().position() + Vector3{move.x, 0, move.y} * (speed * dt));
  }
};

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// An L of two 4 m wide strips: along x from (-10, 0) to (10, 0), then along z up to (8, 20).
// The straight line from one end to the other crosses empty space.
struct WanderFixture {
  WanderFixture() {
    engine::Layers::SetName(kMoveTargetLayer, "MoveTarget");
    engine::NavMeshSource soup;
    soup.AddBox({0, -0.5f, 0}, {20, 1, 4});
    soup.AddBox({8, -0.5f, 10}, {4, 1, 20});
    auto built = engine::NavMesh::Build(soup, engine::NavMeshBuildSettings{});
    EXPECT_TRUE(built.mesh) << built.error;
    mesh = built.mesh;
    engine::Navigation::SetMesh(mesh);
  }
  ~WanderFixture() { engine::Layers::SetName(kMoveTargetLayer, ""); }

  engine::Transform* Target(Vector3 at) {
    auto* o = engine::SceneObject::Create("Target");
    o->SetLayer(kMoveTargetLayer);
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return &o->transform();
  }
  void Spawn(Vector3 at) {
    character = engine::SceneObject::Create("Wanderer");
    character->transform().SetPosition(at);
    controller = character->AddComponent<hv::CharacterStateController>();
    controller->SetMovementReferenceMode(hv::MovementReferenceMode::External);
    wander = character->AddComponent<hv::AIWanderBehaviour>();
    brain = character->AddComponent<hv::CharacterBrain>();
    brain->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
    brain->aiBehaviour = engine::Ref<hv::CharacterAIBehaviour>(wander);
    brain->isAI = true;
    walker = character->AddComponent<FlatWalker>();
    walker->brain = engine::Ref<hv::CharacterBrain>(brain);
  }
  Vector3 Position() const { return character->transform().position(); }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  std::shared_ptr<engine::NavMesh> mesh;
  engine::SceneObject* character = nullptr;
  hv::CharacterStateController* controller = nullptr;
  hv::AIWanderBehaviour* wander = nullptr;
  hv::CharacterBrain* brain = nullptr;
  FlatWalker* walker = nullptr;
};

TEST(AIWanderBehaviourTest, WalksAlongTheMeshAroundTheCornerAndDropsTheTargetWithinReach) {
  WanderFixture f;
  auto* target = f.Target({8, 0.5f, 18});
  f.Spawn({-8, 0, 0});
  EXPECT_EQ(f.controller->GetMovementReferenceMode(), hv::MovementReferenceMode::World);

  bool tracked = false;
  float worstOffMesh = 0.f;
  bool arrived = engine::testing::RunUntil(
      [&] {
        engine::NavMeshHit hit;
        if (f.mesh->SamplePosition(f.Position(), hit, 2.f)) {
          worstOffMesh = std::max(worstOffMesh, Horizontal(hit.position, f.Position()));
        } else {
          worstOffMesh = 1e9f;
        }
        if (f.wander->Target() == target) tracked = true;
        return tracked && !f.wander->Target();
      },
      30 * 20);
  ASSERT_TRUE(arrived);
  EXPECT_LE(Horizontal(f.Position(), target->position()), f.wander->reachDistance + 0.5f);
  // Never more than a corner's reach off the walkable area (a straight line would be 6 m off).
  EXPECT_LT(worstOffMesh, 0.3f);
  engine::testing::RunFrames(1);
  EXPECT_EQ(f.brain->GetCharacterActions().movement.value, engine::Vector2::Zero());
}

TEST(AIWanderBehaviourTest, StaysIdleWithoutAMoveTargetInRange) {
  WanderFixture f;
  f.Target({0, 0.5f, 60});                               // beyond 50 m
  auto* wrongLayer = engine::SceneObject::Create("Prop");  // in range, but not a move target
  wrongLayer->transform().SetPosition({5, 0.5f, 0});
  wrongLayer->AddComponent<engine::SphereCollider>();
  f.Spawn({-8, 0, 0});
  engine::testing::AdvanceSeconds(7);
  EXPECT_EQ(f.wander->Target(), nullptr);
  EXPECT_LT(Horizontal(f.Position(), {-8, 0, 0}), 1e-4f);
}

// One update searches, plans and checks: a target the mesh has no path to (here
// floating 30 m up) is dropped by that same update; a reachable one is kept.
TEST(AIWanderBehaviourTest, TargetWithoutAPathIsDroppedAtTheNextReachCheck) {
  struct Case {
    Vector3 target;
    bool kept;
  };
  for (const Case& c : {Case{{0, 30, 0}, false}, Case{{8, 0.5f, 18}, true}}) {
    WanderFixture f;
    f.Target(c.target);
    f.Spawn({-8, 0, 0});
    f.brain->SetEnabled(false);  // the test drives the behaviour itself
    engine::testing::RunFrames(1);  // the collider enters the physics world
    f.wander->EnterBehaviour(0.f);
    f.wander->UpdateBehaviour(0.1f);
    EXPECT_EQ(f.wander->Target() != nullptr, c.kept) << c.target.y;
    EXPECT_EQ(f.wander->NavMeshPath().corners.empty(), !c.kept);
  }
}

TEST(AIWanderBehaviourTest, SearchesEveryTargetRefreshTimeAndPlansEveryRootRefreshTime) {
  WanderFixture f;
  f.Spawn({-8, 0, 0});
  f.brain->SetEnabled(false);
  f.wander->EnterBehaviour(0.f);
  f.wander->UpdateBehaviour(0.01f);  // first search: nothing there
  auto* target = f.Target({6, 0.5f, 0});
  engine::testing::RunFrames(1);
  f.wander->UpdateBehaviour(2.9f);
  EXPECT_EQ(f.wander->Target(), nullptr);  // 2.9 s: not searched again yet
  f.wander->UpdateBehaviour(0.2f);
  EXPECT_EQ(f.wander->Target(), target);
  ASSERT_FALSE(f.wander->NavMeshPath().corners.empty());  // planned at once
  EXPECT_GT(f.wander->characterActions.movement.value.x, 0.9f);

  f.wander->SetTarget(target, true);  // the same target: nothing changes
  EXPECT_EQ(f.wander->Target(), target);
}

}  // namespace
