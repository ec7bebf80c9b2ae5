// One frame of the kunai game during a wave, headless: 20 remote throwers, each with a
// kunai in flight (homing on a far target, its path tested by a ray every frame), and
// the local game in its first wave, started by the title's start button and stepped by
// its presenter (line tests, throw timer, cycle, wave timer, panels). A run is 240
// frames, 8 s of the wave's 10; the counter gives the frame time's median.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Kunai/KunaiGameTestSupport.h"
#include "Core/Games/Kunai/KunaiGameTemplate.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hv;

// The device's clock, a second into a cycle: no cycle mark falls in the run.
class FixedClock final : public ILocalUnixClock {
 public:
  int64_t NowUnixMilliseconds() override {
    return 1772582401000 + static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0);
  }
};

struct Range {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  KunaiHandler* handler = nullptr;
  KunaiGameSession* session = nullptr;
  engine::SceneObject* game = nullptr;
  std::vector<OnlinePlayerState*> throwers;

  // The game's objects go first, so that the kunai still in flight end with them.
  ~Range() {
    engine::DestroyNow(game);
    engine::testing::RunFrames(2);
  }

  explicit Range(int remote) {
    ServiceLocator::Add<ILocalUnixClock>(new FixedClock());
    engine::SceneObject::Create("bullet");
    auto* player = engine::SceneObject::Create("Player");
    player->transform().SetPosition({0, 0, -60});
    // A target so far away that no kunai reaches it while the benchmark runs, and some
    // scenery for the rays to test against.
    auto* target = engine::SceneObject::Create("Target0");
    target->transform().SetPosition({0, 1.2f, -100000});
    target->AddComponent<engine::BoxCollider>();
    for (int i = 0; i < 10; ++i) {
      auto* post = engine::SceneObject::Create("Post");
      post->transform().SetPosition({static_cast<float>(i) * 3 - 15, 1, -8});
      post->AddComponent<engine::BoxCollider>();
    }
    engine::SceneObject* root = BuildKunaiGame(nullptr);
    game = root;
    auto* presenter = root->GetComponent<KunaiGamePresenter>();
    auto* view = root->GetComponent<KunaiGameView>();
    handler = root->GetComponentInChildren<KunaiHandler>();
    hv::testing::WireKunaiGameWithoutRoom(*root);
    presenter->Construct(nullptr, nullptr, hv::testing::KunaiGameAppServices());
    auto param = std::make_shared<CustomGameBase::Param>();
    param->Data.stage_wave_count = 1;
    param->Data.stage_pool_count = 1;
    presenter->SetParam(param);
    presenter->Setup();
    view->Construct(nullptr, &player->transform(), hv::DeferredAppService<IRoomChannel>{});
    handler->Setup(&player->transform(), nullptr, 1e9f);
    engine::testing::RunFrames(2);
    session = presenter->Session();
    presenter->StartGame();
    engine::testing::RunUntil([this] { return session->CurrentState().Value() == KunaiGameModel::State::WaitThrowing; },
                              60);
    for (int i = 0; i < remote; ++i) {
      auto* thrower = engine::SceneObject::Create("Remote")->AddComponent<OnlinePlayerState>();
      thrower->transform().SetPosition({static_cast<float>(i % 5) * 2 - 4, 0, 4 + static_cast<float>(i / 5)});
      throwers.push_back(thrower);
      ServiceLocator::Get<RemoteActionEvents>()->PublishThrowKunai({thrower, false});
    }
    engine::testing::RunFrames(6);  // past their 100 ms wait: all in flight
  }
};

void BM_KunaiGameFrame(benchmark::State& state) {
  const int remote = static_cast<int>(state.range(0));
  Range range(remote);
  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::testing::RunFrames(1);
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (range.session->CurrentState().Value() != KunaiGameModel::State::WaitThrowing) {
    state.SkipWithError("the wave ended during the run");
  } else if (range.handler->ActiveCount() != static_cast<size_t>(remote)) {
    state.SkipWithError(("kunai in flight: " + std::to_string(range.handler->ActiveCount())).c_str());
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
  state.counters["kunai_in_flight"] = static_cast<double>(range.handler->ActiveCount());
}
BENCHMARK(BM_KunaiGameFrame)->Arg(20)->Iterations(240)->Unit(benchmark::kMicrosecond);

}  // namespace
