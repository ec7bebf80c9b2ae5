// VRM import of a humanoid of 24,000 triangles (the test support's box figure with
// every face split 10 × 10, the first size above 20,000), from bytes in memory to an instantiated avatar with
// its expressions, look-at and the first-person copy, against the plain glTF import
// of the same file.
#include "engine/Core/Testing.h"
#include "engine/Model/GltfModel.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Model/VrmTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr engine::testing::vrm::Options kOptions{.version = engine::VrmVersion::V1, .segments = 10};

const engine::Bytes& File() {
  static const engine::Bytes bytes = [] {
    engine::testing::TestLoop loop;  // the textures are encoded in a frame loop
    return engine::testing::vrm::MakeVrm(kOptions);
  }();
  return bytes;
}

void BM_ImportVrmToInstantiatedAvatar(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const auto& bytes = File();
  auto* parent = engine::SceneObject::Create("Pivot");
  for (auto _ : state) {
    engine::VrmAvatar avatar;
    auto load = avatar.LoadAsync(bytes, "https://cdn.test/a.vrm", {}, {}, {});
    if (!load.IsCompleted() || !load.Result()) {
      state.SkipWithError(avatar.error().c_str());
      break;
    }
    engine::VrmInstance* vrm = avatar.Instantiate(parent->transform());
    if (!vrm) {
      state.SkipWithError(avatar.error().c_str());
      break;
    }
    vrm->SetExpressionWeight("happy", 1);
    vrm->LookAt(10, 5);
    vrm->SetupFirstPerson({9, 10});
    engine::DestroyNow(&vrm->object());
    avatar.Release();
  }
  state.counters["triangles"] = engine::testing::vrm::VrmTriangleCount(kOptions);
}
BENCHMARK(BM_ImportVrmToInstantiatedAvatar)->Unit(benchmark::kMillisecond);

void BM_PlainGltfImportOfTheSameFile(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const auto& bytes = File();
  auto* parent = engine::SceneObject::Create("Parent");
  for (auto _ : state) {
    engine::GltfModel model;
    auto load = model.LoadBinaryAsync(bytes, "https://cdn.test/a.vrm", {}, {}, {});
    if (!load.IsCompleted() || !load.Result() || !model.InstantiateMainScene(parent->transform())) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    engine::DestroyNow(model.lastSceneRoot());
    model.Release();
  }
}
BENCHMARK(BM_PlainGltfImportOfTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
