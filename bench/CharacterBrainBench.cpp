// Character brains per frame: one player-driven brain reading the touch controls and
// 50 AI brains wandering between move targets on a world-sized navigation mesh, one
// frame (with its physics steps) per iteration.
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/AI/AIWanderBehaviour.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Input/InputAxes.h"
#include "Core/Players/Input/MultipleInputHandler.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Layers.h"
#include "engine/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Moves the character by its brain's movement, as the movement state would on flat ground.
class FlatWalker : public Behaviour {
 public:
  // Must be set before the first frame, as OnUpdate dereferences it without a check; the setup
  // assigns it right after AddComponent.
  Ref<hv::CharacterBrain> brain;

 protected:
  // Turns the brain's 2D movement into a ground step, its y becoming world z, at 3.5 units per
  // second. A movement of (0, 1) with a frame time of 0.02 s moves the character 0.07 along z.
  void OnUpdate() override {
    const auto move = brain->GetCharacterActions().movement.value;
    const float dt = static_cast<float>(Time::deltaTime());
    transform().SetPosition(transform().position() + Vector3{move.x, 0, move.y} * (3.5f * dt));
  }
};

void BM_BrainsOneLocalFiftyAI(benchmark::State& state) {
  testing::TestLoop loop;
  // The targets below are put on this same layer number, so the two must change together.
  Layers::SetName(21, "MoveTarget");
  NavMeshSource soup;
  // The floor's top lies at height 0, where the obstacles stand and the walkers move.
  soup.AddBox({0, -0.5f, 0}, {200, 1, 200});
  // The fixed seed repeats the layout on each run. Obstacles, targets and NPCs draw from this one
  // generator in turn, so an extra draw early on shifts whatever is placed later.
  Xorshift128 rng(5);
  for (int i = 0; i < 100; ++i) {
    const Vector3 size{rng.Range(1.f, 6.f), rng.Range(0.5f, 4.f), rng.Range(1.f, 6.f)};
    soup.AddBox({rng.Range(-95.f, 95.f), size.y / 2, rng.Range(-95.f, 95.f)}, size);
  }
  auto built = NavMesh::Build(soup, {});
  if (!built.mesh) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  Navigation::SetMesh(built.mesh);
  for (int i = 0; i < 40; ++i) {
    Vector3 p;
    if (!built.mesh->RandomPointInRadius({}, 90.f, rng, p)) continue;
    auto* target = SceneObject::Create("Target");
    target->SetLayer(21);
    // Raised by the sphere's radius, so that it rests on the mesh point.
    target->transform().SetPosition(p + Vector3{0, 0.5f, 0});
    target->AddComponent<SphereCollider>()->SetRadius(0.5f);
  }

  auto* canvas = SceneObject::Create<RectTransform>("Canvas");
  SceneObject::Create<RectTransform>("Stick", canvas)->AddComponent<hv::InputAxes>()->SetActionName("Movement");
  auto* player = SceneObject::Create("Player");
  auto* input = player->AddComponent<hv::MultipleInputHandler>();
  input->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>(),
                   hv::ServiceLocator::TryGet<hv::DialogService>());
  auto* brain = player->AddComponent<hv::CharacterBrain>();
  brain->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
  brain->inputHandlerSettings.inputHandler = Ref<hv::InputHandler>(input);

  std::vector<hv::AIWanderBehaviour*> wanderers;
  for (int i = 0; i < 50; ++i) {
    Vector3 p;
    // A failed sample skips this NPC, so the wanderers counter reports how many were really
    // placed.
    if (!built.mesh->RandomPointInRadius({}, 40.f, rng, p)) continue;
    auto* npc = SceneObject::Create("Npc");
    npc->transform().SetPosition(p);
    auto* wander = npc->AddComponent<hv::AIWanderBehaviour>();
    wanderers.push_back(wander);
    // Hides the player's brain of the same name inside this loop.
    auto* brain = npc->AddComponent<hv::CharacterBrain>();
    brain->aiBehaviour = Ref<hv::CharacterAIBehaviour>(wander);
    brain->isAI = true;
    npc->AddComponent<FlatWalker>()->brain = Ref<hv::CharacterBrain>(brain);
  }
  // Run outside the timed loop, so start-up work stays out of the figure.
  testing::RunFrames(30);  // everyone has a target and a path
  for (auto _ : state) testing::RunFrames(1);
  // Counted after timing, as a check that the NPCs were still pursuing targets.
  int tracking = 0;
  for (auto* w : wanderers) tracking += w->Target() ? 1 : 0;
  state.counters["wanderers"] = static_cast<double>(wanderers.size());
  state.counters["tracking"] = tracking;
  state.SetItemsProcessed(state.iterations() * 51);
  // No scope object resets the services here, so it is done by hand, while the loop still exists.
  hv::ServiceLocator::Shutdown();
}
BENCHMARK(BM_BrainsOneLocalFiftyAI)->Unit(benchmark::kMicrosecond);

}  // namespace
