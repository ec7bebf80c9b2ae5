// The avatar skin service loading a skin into an instantiated avatar through the real
// HTTP path of a development server on loopback: a cached skin (its collection's
// master data loaded, its model held by another wearer) against a cold one (model
// fetched from the avatar catalog and imported). The skin is the VRM test support's
// 1.0 humanoid with every face split 10 x 10 (about 24,000 triangles).
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Players/Avatar/AvatarSkinService.h"


#include "engine/Core/Testing.h"
#include "engine/Model/VrmTestSupport.h"

#include "BenchLoop.h"
#include "BenchSkinServer.h"

#include <benchmark/benchmark.h>


namespace {

using bench::RunToEnd;

const std::string kAddress = "common::skin::Skin::avatar-bench";

struct Setup {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{hv::BindCoreServices};
  bench::BenchSkinServer skins;
  bool open = false;

  Setup() {
    const engine::Bytes vrm = engine::testing::vrm::MakeVrm({.version = engine::VrmVersion::V1, .segments = 10});
    open = skins.Open(loop, {{"avatar-bench", std::string(vrm.begin(), vrm.end())}});
  }

  std::optional<hv::PlayerSkin> Load(benchmark::State& state) {
    if (!open) {
      state.SkipWithError("the bench catalog did not load");
      return std::nullopt;
    }
    auto load = hv::ServiceLocator::Get<hv::AvatarSkinService>()->LoadSkinAsync(kAddress, hv::AvatarQuality::High, {},
                                                                                 nullptr);
    if (!RunToEnd(loop, load) || !load.Result()) {
      state.SkipWithError("skin load failed");
      return std::nullopt;
    }
    hv::AvatarSkinService::ReAcceptShader(&load.Result()->SkinObject->transform());
    return load.Result();
  }
};

void BM_AvatarSkinLoadCached(benchmark::State& state) {
  Setup s;
  const auto wearer = s.Load(state);  // loads the master data and keeps the model
  if (!wearer) return;
  for (auto _ : state) {
    const auto skin = s.Load(state);
    if (!skin) break;
    hv::ServiceLocator::Get<hv::AvatarSkinService>()->ReleaseSkin(*skin);
    s.loop.Loop().RunFrame();  // the released instance is destroyed at the end of a frame
  }
}
BENCHMARK(BM_AvatarSkinLoadCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvatarSkinLoadCold(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    const auto skin = s.Load(state);  // the last wearer went: fetched and imported again
    if (!skin) break;
    hv::ServiceLocator::Get<hv::AvatarSkinService>()->ReleaseSkin(*skin);
    s.loop.Loop().RunFrame();
  }
}
BENCHMARK(BM_AvatarSkinLoadCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
