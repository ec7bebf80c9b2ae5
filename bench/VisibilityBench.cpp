// Remote-player visibility at scale: N remote players around the camera, each frame's
// pass choosing the avatars and name boards (the 45° cone, the display distance and
// the nearest-N budget) and the label and avatar switches that follow from it, wired
// as the remote player wires them. One iteration is one pass; the camera turns a
// little each time, so players cross the cone's edge and the budget's threshold.
#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Random.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace hv;

struct Crowd {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::SceneObject* camera = nullptr;
  OnlineUsersVisibilityManager* manager = nullptr;
  std::vector<OnlinePlayerState*> states;
  engine::CompositeDisposable wiring;

  explicit Crowd(int players) {
    auto world = std::make_shared<proto::WorldInfoResponse>();
    world->mutable_systeminfo();
    world->mutable_areaoptions()->set_avatarlimit(50);
    world->mutable_areaoptions()->set_nameboardlimit(10);
    world->mutable_areaoptions()->set_avatardisplaydistance(200);
    AreaInformationService::ApplyWorldInfoResponse(world);
    ServiceLocator::Get<SettingsService>()->SetInt(SettingsKey::PlayerVisibility, -1);
    camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    manager = engine::SceneObject::Create("Visibility")->AddComponent<OnlineUsersVisibilityManager>();
    manager->Construct(ServiceLocator::Get<SettingsService>(), nullptr);  // no scope here to hand them in
    engine::Random::InitState(7);
    for (int i = 0; i < players; ++i) {
      auto* root = engine::SceneObject::Create("Player");
      root->transform().SetPosition({engine::Random::Range(-80.f, 80.f), 0, engine::Random::Range(-80.f, 80.f)});
      auto* pivot = engine::SceneObject::Create("Pivot", root);
      auto* label = engine::SceneObject::Create("StatusUI", root);
      auto* state = root->AddComponent<OnlinePlayerState>();
      // What the remote player does with the two flags.
      state->IsVisibleStatusUI().Subscribe([label](bool v) { label->SetActive(v); }).AddTo(wiring);
      state->IsAvatarVisibility().Subscribe([pivot](bool v) { pivot->SetActive(v); }).AddTo(wiring);
      state->SetVisibleAvatar(true);
      state->SetVisibleStatusUI(true);
      state->SetIsPerformer(i % 100 == 0);
      manager->Add(static_cast<uint32_t>(i + 1), state);
      states.push_back(state);
    }
    engine::testing::RunFrames(1);  // the manager starts and reads its limits
  }
  ~Crowd() { wiring.Dispose(); }
};

void BM_VisibilityPass(benchmark::State& st) {
  Crowd crowd(static_cast<int>(st.range(0)));
  float yaw = 0;
  int shown = 0, labelled = 0;
  for (auto _ : st) {
    yaw += 3.f;
    crowd.camera->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    crowd.manager->UpdateAvatarVisibility();
  }
  for (auto* s : crowd.states) {
    shown += s->IsAvatarVisibility().Value();
    labelled += s->IsVisibleStatusUI().Value();
  }
  st.counters["shown"] = shown;
  st.counters["labelled"] = labelled;
}
BENCHMARK(BM_VisibilityPass)->Arg(60)->Arg(500)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Short(5))->ReportAggregatesOnly(true);

// The same pass with a still camera: the flags settle and nothing is switched.
void BM_VisibilityPassSteady(benchmark::State& st) {
  Crowd crowd(static_cast<int>(st.range(0)));
  for (auto _ : st) crowd.manager->UpdateAvatarVisibility();
}
BENCHMARK(BM_VisibilityPassSteady)->Arg(500)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Short(5))->ReportAggregatesOnly(true);

}  // namespace
