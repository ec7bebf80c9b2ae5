// One frame (one 0.02 s physics step) of 51 characters on a flat floor: the local one
// and 50 AI ones, each with its state controller, normal movement and animator; AI
// actions are scripted (walking in turning directions, running, jumping now and then).
// Against it: the same frame with the same actors moved by a bare velocity driver, so
// the difference is the state machine, the movement rules and the animator parameters.
#include "Core/Players/Character/CharacterTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kStep = hv::testing::CharacterWorld::kStep;

void Script(hv::testing::ScriptedActions& s, int index) {
  s.script = [&s, index](int step) {
    const float a = 0.05f * static_cast<float>(step) + static_cast<float>(index);
    s.movement = {std::cos(a), std::sin(a)};
    s.run = (step / 50 + index) % 2 == 0;
    s.jump = (step + index * 7) % 90 < 10;
  };
}

void BM_CharacterFrame(benchmark::State& state) {
  const int ai = static_cast<int>(state.range(0));
  hv::testing::CharacterWorld world;
  std::vector<hv::testing::Character> characters;
  characters.push_back(world.MakeCharacter("Player"));
  for (int i = 0; i < ai; ++i) {
    const float x = static_cast<float>(i % 10) * 8.f - 40.f;
    const float z = static_cast<float>(i / 10) * 8.f + 8.f;
    characters.push_back(world.MakeCharacter("AI", {x, 0.02f, z}));
  }
  for (size_t i = 0; i < characters.size(); ++i) Script(*characters[i].script, static_cast<int>(i));
  world.Steps(5);
  for (auto _ : state) world.Steps(1);
  state.counters["characters"] = static_cast<double>(characters.size());
}
BENCHMARK(BM_CharacterFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// The characters' own share alone: per character the scripted actions, the state
// machine's step (transitions, normal movement), the animator parameters around the
// simulation and the animator's evaluation; the actors are not simulated.
void BM_StateMachineStepOnly(benchmark::State& state) {
  const int ai = static_cast<int>(state.range(0));
  hv::testing::CharacterWorld world;
  std::vector<hv::testing::Character> characters;
  for (int i = 0; i <= ai; ++i) {
    characters.push_back(world.MakeCharacter(i == 0 ? "Player" : "AI", {static_cast<float>(i) * 4.f, 0.02f, 0}));
  }
  world.Steps(5);
  std::vector<hv::CharacterActions> actions(characters.size());
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (size_t i = 0; i < characters.size(); ++i) {
      hv::testing::Character& c = characters[i];
      hv::CharacterActions& a = actions[i];
      const float angle = 0.05f * static_cast<float>(step) + static_cast<float>(i);
      a.Reset();
      a.movement.value = {std::cos(angle), std::sin(angle)};
      a.run.value = (step / 50 + static_cast<int>(i)) % 2 == 0;
      a.jump.value = (step + static_cast<int>(i) * 7) % 90 < 10;
      a.Update(kStep);
      c.brain->SetAction(a);
      c.controller->Step(kStep);
      c.walk->PreCharacterSimulation(kStep);
      c.walk->PostCharacterSimulation(kStep);
      c.animator->Update(kStep);
    }
  }
}
BENCHMARK(BM_StateMachineStepOnly)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// The floor of the comparison: the actors alone, given a velocity and gravity by hand.
struct BareDriver : engine::Behaviour {
  int step = 0;
  int index = 0;
  void OnFixedStep() override {
    auto* actor = GetComponent<engine::CharacterActor>();
    const float a = 0.05f * static_cast<float>(++step) + static_cast<float>(index);
    actor->SetPlanarVelocity(engine::Vector3{std::cos(a), 0, std::sin(a)} * 6.f);
    if (!actor->isStable()) actor->SetVerticalVelocity(actor->verticalVelocity() - 19.62f * kStep);
  }
};

void BM_BareActorFrame(benchmark::State& state) {
  const int ai = static_cast<int>(state.range(0));
  hv::testing::CharacterWorld world;
  for (int i = 0; i <= ai; ++i) {
    auto* o = engine::SceneObject::Create("Actor");
    const float x = static_cast<float>(i % 10) * 8.f - 40.f;
    const float z = static_cast<float>(i / 10) * 8.f;
    o->transform().SetPosition({x, 0.02f, z});
    o->AddComponent<engine::CharacterActor>();
    o->AddComponent<BareDriver>()->index = i;
  }
  world.Steps(5);
  for (auto _ : state) world.Steps(1);
}
BENCHMARK(BM_BareActorFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
