// Player labels at scale: 50 players, each with its label (name plate, profile icon,
// HP bar with its trailing bar, and a score for the remote ones) built as the area
// builds it. One iteration is one frame in which every player's HP changes (each hit
// restarts its trailing bar) and a tenth of them are renamed; the frame runs the
// labels' updates, tweens and billboards. The counter gives the frame time's median.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/User/UserData.h"
#include "Core/UI/PlayerID/PlayerLabel.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hv;

class BenchPlayerScope : public engine::LifetimeScope {
 public:
  explicit BenchPlayerScope(std::shared_ptr<UserData> user) : user_(std::move(user)) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override { b.AddInstance<IReaderUserData>(user_); }

 private:
  std::shared_ptr<IReaderUserData> user_;
};

struct Area {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::apptest::TempDir data;
  std::vector<std::shared_ptr<UserData>> users;

  explicit Area(int players) {
    engine::Application::Instance().SetPersistentDataPath(data.path());
    auto* camera = engine::SceneObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    for (int i = 0; i < players; ++i) {
      auto user = std::make_shared<UserData>();
      user->SetUsername("player " + std::to_string(i));
      user->SetMaxHP(100);
      user->SetHP(100);
      auto* root = engine::SceneObject::Create("Player");
      root->transform().SetPosition({static_cast<float>(i % 10) * 2, 0, 5 + static_cast<float>(i / 10) * 2});
      root->AddComponent<BenchPlayerScope>(user);
      BuildPlayerLabel(engine::SceneObject::Create("StatusUI", root), i == 0, nullptr);
      users.push_back(std::move(user));
    }
    engine::testing::RunFrames(2);  // built, then started
  }
};

void BM_PlayerLabelsFrame(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Area area(players);
  std::vector<double> frameMs;
  int64_t frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < players; ++i) {
      area.users[static_cast<size_t>(i)]->SetHP(static_cast<int32_t>(100 - (frame + i) % 100));
      if ((frame + i) % 10 == 0) area.users[static_cast<size_t>(i)]->SetUsername("p" + std::to_string(frame + i));
    }
    engine::testing::RunFrames(1);
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frame;
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
}
BENCHMARK(BM_PlayerLabelsFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
