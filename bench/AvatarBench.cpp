// Avatar dressing. First the import of a humanoid VRM of 20,000 triangles or more (the
// test support's box figure with every face split 10 x 10: 24,000) from bytes in
// memory into an avatar: imported, instantiated under the avatar's pivot, its bone map
// given to the avatar's animator and its materials re-bound, as a skin change does.
// Then 50 remote avatars that all change skin in the same frame, each with a second,
// overtaken request: the newest-request protocol and the instantiation of 50 skins from
// a model already held, timed per frame until every avatar wears its new skin.
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"


#include "engine/Core/Testing.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Model/VrmTestSupport.h"

#include "BenchLoop.h"
#include "BenchSkinServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using bench::RunToEnd;

constexpr engine::testing::vrm::Options kOptions{.version = engine::VrmVersion::V1, .segments = 10};
constexpr int kAvatars = 50;
const std::string kSkinA = "common::skin::Skin::avatar-bench_a";
const std::string kSkinB = "common::skin::Skin::avatar-bench_b";

const engine::Bytes& File() {
  static const engine::Bytes bytes = [] {
    engine::testing::TestLoop loop;  // the textures are encoded in a frame loop
    return engine::testing::vrm::MakeVrm(kOptions);
  }();
  return bytes;
}

void BM_ImportVrmFromMemoryIntoAnAvatar(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const auto& bytes = File();
  auto* avatar = engine::SceneObject::Create("Avatar");
  auto* animator = avatar->AddComponent<engine::Animator>();
  auto* pivot = engine::SceneObject::Create("Pivot", avatar);
  for (auto _ : state) {
    engine::VrmAvatar model;
    auto load = model.LoadAsync(bytes, "https://cdn.test/a.vrm", {}, {}, {});
    if (!load.IsCompleted() || !load.Result()) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    engine::VrmInstance* vrm = model.Instantiate(pivot->transform());
    if (!vrm) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    animator->SetBoneMap(vrm->boneMap());
    animator->Rebind();
    hv::AvatarSkinService::ReAcceptShader(&pivot->transform());
    benchmark::DoNotOptimize(animator->GetBoneTransform(engine::HumanoidBone::Head));
    engine::DestroyNow(&vrm->object());
    model.Release();
  }
  state.counters["triangles"] = engine::testing::vrm::VrmTriangleCount(kOptions);
}
BENCHMARK(BM_ImportVrmFromMemoryIntoAnAvatar)->Unit(benchmark::kMillisecond);

// Two skins on a development server, their master data loaded and their models held
// by a wearer each, so that a change instantiates from memory.
struct Room {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{hv::BindCoreServices};
  bench::BenchSkinServer skins;
  std::vector<hv::PlayerSkin> wearers;
  std::vector<hv::OnlinePlayerCustomize*> avatars;

  bool Open() {
    const std::string vrm(File().begin(), File().end());
    if (!skins.Open(loop, {{"avatar-bench_a", vrm}, {"avatar-bench_b", vrm}})) return false;
    for (const std::string& skin : {kSkinA, kSkinB}) {
      auto load = hv::ServiceLocator::Get<hv::AvatarSkinService>()->LoadSkinAsync(skin, hv::AvatarQuality::High, {},
                                                                                   nullptr);
      if (!RunToEnd(loop, load) || !load.Result()) return false;
      wearers.push_back(*load.Result());
    }
    for (int i = 0; i < kAvatars; ++i) {
      auto objects = hv::testing::MakeAvatarObjects("Avatar" + std::to_string(i));
      avatars.push_back(hv::testing::MakeAvatar<hv::OnlinePlayerCustomize>(objects));
    }
    return true;
  }
};

void BM_FiftyAvatarsChangeSkinInOneFrame(benchmark::State& state) {
  Room room;
  if (!room.Open()) {
    state.SkipWithError("the bench room did not open");
    return;
  }
  double frames = 0, seconds = 0, worstFrame = 0;
  bool toA = true;
  for (auto _ : state) {
    const std::string& target = toA ? kSkinA : kSkinB;
    const std::string& overtaken = toA ? kSkinB : kSkinA;
    std::vector<engine::Task<bool>> changes;
    const auto start = std::chrono::steady_clock::now();
    for (auto* avatar : room.avatars) {
      changes.push_back(avatar->RequestUpdateSkin(overtaken, nullptr, false));
      changes.push_back(avatar->RequestUpdateSkin(target, nullptr, false));
    }
    const auto limit = start + std::chrono::seconds(30);
    auto done = [&] {
      for (auto& change : changes) {
        if (!change.IsCompleted()) return false;
      }
      for (auto* avatar : room.avatars) {
        if (avatar->IsLoadingSkin()) return false;
      }
      return true;
    };
    while (!done() && std::chrono::steady_clock::now() < limit) {
      const auto before = std::chrono::steady_clock::now();
      room.loop.Loop().RunFrame();
      worstFrame = std::max(worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
      ++frames;
    }
    // The frame after the change publishes it; and the old skins go at a frame's end.
    room.loop.Loop().RunFrame();
    ++frames;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto* avatar : room.avatars) {
      if (avatar->CurrentSkin().Address != target) {
        state.SkipWithError("an avatar did not take its skin");
        return;
      }
    }
    toA = !toA;
  }
  state.counters["frames_per_change"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000 / frames : 0;
  state.counters["worst_frame_ms"] = worstFrame * 1000;
}
BENCHMARK(BM_FiftyAvatarsChangeSkinInOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
