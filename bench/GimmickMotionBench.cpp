// World motions per frame: the 100-point throw path a parabolic mover builds and walks,
// and a frame in which 50 characters stand on 50 spinning launchers (each relaunched in
// every physics step), against the same frame without them.
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"
#include "Core/World/Gimmick/Launch/MotionPath.h"
#include "Core/World/Gimmick/Launch/MoveGimmick.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<engine::Vector3> ThrowPoints() {
  std::vector<engine::Vector3> points;
  points.reserve(hv::MoveGimmick::kParabolicPoints);
  for (int i = 0; i < hv::MoveGimmick::kParabolicPoints; ++i) {
    const float s = static_cast<float>(i);
    points.push_back(hv::MoveGimmick::CalculateParabolicPath(30.f, 5.f, 2.f * s / 100.f, 0.1f * s, 0.f));
  }
  return points;
}

void BM_ParabolicPathBuild(benchmark::State& state) {
  for (auto _ : state) {
    hv::MotionPath path(ThrowPoints());
    benchmark::DoNotOptimize(path.Length());
  }
}
BENCHMARK(BM_ParabolicPathBuild);

void BM_ParabolicPathAt(benchmark::State& state) {
  const hv::MotionPath path(ThrowPoints());
  float s = 0.f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.At(s));
    s = s >= 1.f ? 0.f : s + 0.001f;
  }
}
BENCHMARK(BM_ParabolicPathAt);

// Calls the stay hook in every physics step, as the trigger events would.
struct Stayer : engine::Behaviour {
  hv::LaunchGimmick* launcher = nullptr;
  hv::testing::FakeCharacterActor* actor = nullptr;
  void OnFixedStep() override { launcher->CharacterTriggerStay(*actor); }
};

void BM_FrameWithStayingLaunchers(benchmark::State& state) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::ReactiveProperty<bool> complete(true);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* pad = engine::SceneObject::Create("Pad" + std::to_string(i));
    auto* launcher = hv::testing::Injected(pad->AddComponent<hv::LaunchGimmick>());
    launcher->SetDirection(hv::ExtraOptions::Axis::AxisType::Y);
    launcher->SetPower(4);
    launcher->SetTwist(true);
    launcher->Init(complete);
    auto* actor = hv::testing::FakeCharacterActor::Create("Player" + std::to_string(i));
    actor->grounded = false;
    auto* stayer = engine::SceneObject::Create("Stay" + std::to_string(i))->AddComponent<Stayer>();
    stayer->launcher = launcher;
    stayer->actor = actor;
  }
  engine::testing::RunFrames(2);
  for (auto _ : state) engine::testing::RunFrames(1);
}
BENCHMARK(BM_FrameWithStayingLaunchers)->Arg(0)->Arg(50);

}  // namespace
