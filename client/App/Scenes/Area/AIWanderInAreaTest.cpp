// An AI-driven character in the sample plaza: the build makes the plaza's navigation
// mesh from its colliders (on a worker), and the character wanders between the move
// targets the world places, walking on the mesh with the same movement as the player.
#include "App/AppShellTestSupport.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Players/AI/AIWanderBehaviour.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace hv::testing {
namespace {

using engine::Vector3;

constexpr int kMoveTargetLayer = 21;

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class AIWanderInAreaTest : public SignedInShellFixture {
 protected:
  AIWanderInAreaTest() : SignedInShellFixture("ai-wander-token", 7012, "Oku") {}
  void TearDown() override {
    engine::Layers::SetName(kMoveTargetLayer, "");
    SignedInShellFixture::TearDown();
  }

  void EnterPlaza() { EnterArea(Built); }

  // A character like the player's, its brain driven by the wander behaviour.
  AIWanderBehaviour* SpawnWanderer(Vector3 at) {
    auto* npc = engine::SceneObject::Create("Wanderer");
    npc->transform().SetPosition(at);
    npc->AddComponent<engine::CharacterActor>();
    auto* actor = npc->AddComponent<KitCharacterActor>();
    auto* actions = engine::SceneObject::Create("Actions", npc);
    auto* wander = actions->AddComponent<AIWanderBehaviour>();
    auto* brain = actions->AddComponent<CharacterBrain>();
    brain->Construct(ServiceLocator::Get<InputSettingsRepository>());
    brain->SetActor(actor);
    brain->aiBehaviour = engine::Ref<CharacterAIBehaviour>(wander);
    brain->isAI = true;
    auto* states = actions->AddComponent<CharacterStateController>();
    states->SetInitialState(hv::testing::WireNormalMovement(states->AddState<NormalMovement>()));
    npc_ = npc;
    return wander;
  }
  Vector3 Position() const { return npc_->transform().position(); }

  engine::SceneObject* npc_ = nullptr;
};

TEST_F(AIWanderInAreaTest, AWandererWalksBetweenReachableTargetsAndNeverLeavesTheMesh) {
  EnterPlaza();
  auto* builder = Find<AreaBuilder>();
  ASSERT_TRUE(builder && builder->navMesh()) << "the plaza's navigation mesh";
  const auto mesh = builder->navMesh();
  EXPECT_EQ(engine::Navigation::mesh(), mesh);
  EXPECT_GT(mesh->polygonCount(), 0);

  // Three move targets at reachable points of the ground around the wanderer's start.
  engine::Layers::SetName(kMoveTargetLayer, "MoveTarget");
  engine::NavMeshHit start;
  ASSERT_TRUE(mesh->SamplePosition({14, 0, -12}, start, 3.f));
  engine::Xorshift128 rng(7);
  std::vector<engine::Transform*> targets;
  while (targets.size() < 3) {
    Vector3 p;
    ASSERT_TRUE(mesh->RandomPointInRadius(start.position, 12.f, rng, p));
    if (Horizontal(p, start.position) < 5.f) continue;
    auto* target = engine::SceneObject::Create("MoveTarget");
    target->SetLayer(kMoveTargetLayer);
    target->transform().SetPosition(p + Vector3{0, 0.5f, 0});
    target->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    targets.push_back(&target->transform());
  }
  auto* wander = SpawnWanderer(start.position + Vector3{0, 0.05f, 0});

  // Wander for a minute of the fixed step: note each target reached, and the worst
  // distance from the mesh under the character.
  std::set<engine::Transform*> reached;
  engine::Transform* current = nullptr;
  float worstOffMesh = 0.f;
  const int steps = static_cast<int>(60.0 / engine::Time::fixedDeltaTime());
  for (int i = 0; i < steps && reached.size() < 2; ++i) {
    engine::testing::RunFrames(1, engine::Time::fixedDeltaTime());
    engine::NavMeshHit hit;
    worstOffMesh = std::max(worstOffMesh, mesh->SamplePosition(Position(), hit, 3.f)
                                              ? Horizontal(hit.position, Position())
                                              : 1e9f);
    if (current && !wander->Target() &&
        Horizontal(Position(), current->position()) <= wander->reachDistance + 0.5f) {
      reached.insert(current);
    }
    current = wander->Target();
  }
  EXPECT_GE(reached.size(), 2u) << "targets reached in a minute";
  // Steering to corners can cut an edge by less than the agent's radius; never more.
  EXPECT_LT(worstOffMesh, 0.5f);
}

// Leaving the area while its mesh is on the worker: the late mesh is dropped, and the
// next area walks on its own.
TEST_F(AIWanderInAreaTest, AnAreaChangeWhileTheMeshIsBuiltDropsItsResult) {
  // The mesh's worker is watched from the change on: under load the entry's task ends
  // late, after a build that started early (and may be done by then).
  auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
  bool building = false;
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] {
        auto* builder = Find<AreaBuilder>();
        building = building || (builder && builder->IsBuildingNavigationMesh());
        return building && entering.IsCompleted();
      },
      kAreaEntryLimit));
  entering.Result();
  engine::Ref<AreaBuilder> plaza(Find<AreaBuilder>());
  ASSERT_TRUE(plaza);
  EnterArea([&] { return !plaza && Built(); }, "novim-skyland-tutorial");
  auto* builder = Find<AreaBuilder>();
  ASSERT_TRUE(builder && builder->navMesh());
  EXPECT_EQ(engine::Navigation::mesh(), builder->navMesh());
  // The plaza's worker ends and its result reaches the main thread: nothing changes.
  ASSERT_TRUE(engine::testing::RunUntilReal([] { return engine::detail::ThreadPoolJobsInFlight() == 0; }));
  engine::testing::RunFrames(2);
  EXPECT_EQ(engine::Navigation::mesh(), builder->navMesh());
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland-tutorial");
}

// Back in the plaza after another area: its colliders are the same whatever order its
// models arrive in, so the build takes the mesh it made the first time, with no worker.
TEST_F(AIWanderInAreaTest, ReenteringThePlazaTakesTheMeshItBuiltBefore) {
  EnterPlaza();
  auto* first = Find<AreaBuilder>();
  ASSERT_TRUE(first && first->navMesh());
  const auto mesh = first->navMesh();
  EnterArea(Built, "novim-skyland-tutorial");
  ASSERT_NE(engine::Navigation::mesh(), mesh);
  engine::Ref<AreaBuilder> tutorial(Find<AreaBuilder>());
  bool building = false;
  EnterArea([&] {
    auto* builder = tutorial ? nullptr : Find<AreaBuilder>();
    building = building || (builder && builder->IsBuildingNavigationMesh());
    return builder && Built();
  });
  EXPECT_FALSE(building);
  auto* again = Find<AreaBuilder>();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->navMesh(), mesh);
  EXPECT_EQ(engine::Navigation::mesh(), mesh);
}

}  // namespace
}  // namespace hv::testing
