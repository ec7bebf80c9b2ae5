// glTF import of a Draco-compressed GLB of about 50,000 triangles (a 158 × 158 grid
// built with draco's encoder), from bytes in memory to scene objects, against the
// bare work underneath: tinygltf reading the container and draco decoding the mesh.
// And hostile files: how long refusing them takes (a tiny file claiming 2^28
// vertices, a Draco stream claiming 5 million faces its accessors also declare, a ring
// of 100,000 nodes) and a 200,000-node chain allowed to load.
#include "engine/Core/Testing.h"
#include "engine/Model/GltfJsonFixups.h"
#include "engine/Model/GltfModel.h"
#include "engine/Model/DracoTestSupport.h"
#include "engine/Model/GltfTestSupport.h"
#include "engine/Model/TinyGltf.h"

#include <benchmark/benchmark.h>
#include <draco/compression/decode.h>

namespace {

const engine::testing::DracoGrid& Grid() {
  static const engine::testing::DracoGrid grid = engine::testing::MakeDracoGridGlb(158, 158);
  return grid;
}

void BM_ImportDracoGlbToSceneObjects(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const auto& grid = Grid();
  auto* parent = engine::SceneObject::Create("Parent");
  for (auto _ : state) {
    engine::GltfModel model;
    auto load = model.LoadBinaryAsync(grid.glb, "https://cdn.test/grid.glb", {}, {}, {});
    if (!load.IsCompleted() || !load.Result()) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    if (!model.InstantiateMainScene(parent->transform())) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    engine::DestroyNow(model.lastSceneRoot());
    model.Release();
  }
  state.counters["triangles"] = grid.triangleCount;
}
BENCHMARK(BM_ImportDracoGlbToSceneObjects)->Unit(benchmark::kMillisecond);

void BM_BareTinygltfAndDracoDecode(benchmark::State& state) {
  const auto& grid = Grid();
  // The same model as tinygltf accepts it (the index accessor dropped, as the
  // importer does before parsing); the change is made once, outside the timing.
  const std::string_view json(reinterpret_cast<const char*>(grid.glb.data()) + 20,
                              grid.glb[12] | grid.glb[13] << 8 | grid.glb[14] << 16);
  std::string fixed = engine::gltf_detail::DropDracoIndexAccessors(json);
  const engine::Bytes glb = engine::testing::MakeGlb(fixed, grid.payload);
  for (auto _ : state) {
    engine::Bytes copy = glb;  // the importer takes its bytes by value too
    tinygltf::TinyGLTF loader;
    tinygltf::Model doc;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&doc, &err, &warn, copy.data(), static_cast<unsigned>(copy.size()))) {
      state.SkipWithError(err.c_str());
      break;
    }
    const auto& view = doc.bufferViews.at(0);
    draco::DecoderBuffer buffer;
    buffer.Init(reinterpret_cast<const char*>(doc.buffers.at(0).data.data() + view.byteOffset), view.byteLength);
    draco::Decoder decoder;
    auto mesh = decoder.DecodeMeshFromBuffer(&buffer);
    if (!mesh.ok()) {
      state.SkipWithError("draco decode failed");
      break;
    }
    benchmark::DoNotOptimize(mesh.value()->num_points());
  }
  state.counters["triangles"] = grid.triangleCount;
}
BENCHMARK(BM_BareTinygltfAndDracoDecode)->Unit(benchmark::kMillisecond);

/* HOSTILE FILES */

// Loads the text with the given limits; the outcome must be `ok`.
bool LoadHostile(benchmark::State& state, engine::GltfModel& model, const std::string& json, engine::GltfLimits limits,
                 bool ok) {
  engine::GltfImportSettings settings;
  settings.limits = limits;
  auto load = model.LoadJsonAsync(json, "https://cdn.test/m.gltf", settings, {}, {});
  if (!load.IsCompleted() || load.Result() != ok) {
    state.SkipWithError(ok ? model.error().c_str() : "a hostile file loaded");
    return false;
  }
  return true;
}

void BM_RefuseTinyFileClaimingGigabytes(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const std::string json = engine::testing::HugeAccessorGltf(uint64_t{1} << 28);
  for (auto _ : state) {
    engine::GltfModel model;
    if (!LoadHostile(state, model, json, {}, false)) break;
  }
  state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_RefuseTinyFileClaimingGigabytes)->Unit(benchmark::kMicrosecond);

void BM_RefuseDracoStreamClaimingMillionsOfFaces(benchmark::State& state) {
  engine::testing::TestLoop loop;
  // An edgebreaker stream: header, traversal, 2.5 million vertices, 5 million faces and
  // as many symbols, then nothing; the accessors agree, the budget does not.
  engine::Bytes payload = {'D', 'R', 'A', 'C', 'O', 2, 2, 1, 1, 0, 0, 0, 0xa0, 0xcb, 0x98, 0x01, 0xc0,
                           0x96, 0xb1, 0x02, 0, 0xc0, 0x96, 0xb1, 0x02, 0};
  payload.resize(128, 0);
  const engine::Bytes glb = engine::testing::MakeDracoGlb(payload, 0, 2'500'000, 15'000'000);
  for (auto _ : state) {
    engine::GltfModel model;
    auto load = model.LoadBinaryAsync(glb, "https://cdn.test/m.glb", {}, {}, {});
    if (!load.IsCompleted() || load.Result()) {
      state.SkipWithError("a hostile file loaded");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(glb.size());
}
BENCHMARK(BM_RefuseDracoStreamClaimingMillionsOfFaces)->Unit(benchmark::kMicrosecond);

void BM_RefuseRingOf100000Nodes(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const std::string json = engine::testing::CycleGltf(100000);
  engine::GltfLimits limits;
  limits.nodes = 100000;
  for (auto _ : state) {
    engine::GltfModel model;
    if (!LoadHostile(state, model, json, limits, false)) break;
  }
}
BENCHMARK(BM_RefuseRingOf100000Nodes)->Unit(benchmark::kMillisecond);

void BM_LoadInstantiateAndDestroyChainOf200000Nodes(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const std::string json = engine::testing::ChainGltf(200000);
  engine::GltfLimits limits;
  limits.nodes = 200000;
  limits.depth = 200000;
  auto* parent = engine::SceneObject::Create("Parent");
  for (auto _ : state) {
    engine::GltfModel model;
    if (!LoadHostile(state, model, json, limits, true)) break;
    if (!model.InstantiateMainScene(parent->transform())) {
      state.SkipWithError(model.error().c_str());
      break;
    }
    parent->transform().SetLocalPosition({0, 1, 0});
    benchmark::DoNotOptimize(model.lastNodeObjects().back()->transform().position());
    engine::DestroyNow(model.lastSceneRoot());
  }
}
BENCHMARK(BM_LoadInstantiateAndDestroyChainOf200000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
