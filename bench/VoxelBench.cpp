// The voxel creation's costs: a 20,000-voxel creation streamed into its cube while it
// arrives (time per frame at 200 voxels a frame, headless), the draw of a full
// 20,000-voxel cube on the software GL renderer, 50,000 placed voxels in three merged
// cubes, a member's placement arriving with its collider, the instanced draw of a full cell of
// 20,000 voxels, and the stream's parsing against a
// bare line split of the same bytes and its decoding against a bare JSON parse.
//
//   build/release/bin/VoxelBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "Core/Records/Voxel/VoxelChunkData.h"
#include "Core/Records/Voxel/VoxelStreamReader.h"
#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/VoxelCreator.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Scene/SceneObject.h"

#include "ThrowCounter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kVoxels = 20000;
constexpr int kPerFrame = 200;

// 20,000 voxels of a 0.2 m grid, 40 × 25 × 20, in the stream's 10-number layout.
std::vector<hv::VoxelChunkData> Creation() {
  std::vector<hv::VoxelChunkData> chunks;
  for (int i = 0; i < kVoxels; ++i) {
    hv::VoxelChunkData c;
    c.type = "cube";
    c.index = i;
    const float x = 0.2f * static_cast<float>(i % 40), y = 0.2f * static_cast<float>((i / 40) % 25),
                z = 0.2f * static_cast<float>(i / 1000);
    c.data = {x, y + 0.1f, z, 0.2f, 0.2f, 0.2f, 0.8f, 0.1f + 0.0001f * static_cast<float>(i % 100), 0.1f, 1};
    chunks.push_back(std::move(c));
  }
  return chunks;
}

std::string StreamText(const std::vector<hv::VoxelChunkData>& chunks) {
  std::string text;
  for (const auto& c : chunks) text += "event: cube\ndata: " + engine::RecordJson::ToJson(c) + "\n\n";
  return text;
}

void BM_CreationFramePerFrame(benchmark::State& state) {
  const auto chunks = Creation();
  for (auto _ : state) {
    state.PauseTiming();
    engine::testing::TestLoop loop;
    auto* object = engine::SceneObject::Create("Creation");
    auto* cube = object->AddComponent<hv::NovimCraftCube>();
    state.ResumeTiming();
    // One frame's share of the stream: 200 voxels merged, the mesh and collider once.
    for (int frame = 0; frame < kVoxels / kPerFrame; ++frame) {
      for (int i = 0; i < kPerFrame; ++i) cube->AddVoxel(chunks[static_cast<std::size_t>(frame * kPerFrame + i)]);
      cube->Apply();
    }
    benchmark::DoNotOptimize(cube->Mesh()->vertexCount());
    state.PauseTiming();
    engine::DestroyNow(object);
    state.ResumeTiming();
  }
  // An iteration is the whole creation: its time over "frames" is the time per frame.
  state.counters["frames"] = kVoxels / kPerFrame;
}
BENCHMARK(BM_CreationFramePerFrame)->Unit(benchmark::kMillisecond);

// The creation's voxels as a cube takes them.
std::vector<hv::VoxelData> CreationVoxels() {
  std::vector<hv::VoxelData> voxels;
  for (const auto& c : Creation()) voxels.push_back(c.GetVoxelData());
  return voxels;
}

// Times frames of what `build` puts in the scene, seen from `eye` looking ahead and
// down, on a 1280×720 offscreen context; `perFrame` runs before each frame, timed, and
// once before the first frame, whose uploads stay outside the timing. "heap_mb" is the
// heap the scene took by then.
void TimeDraw(benchmark::State& state, const std::function<void()>& build, engine::Vector3 eye,
              const std::function<void()>& perFrame = {}) {
  engine::testing::TestLoop loop;
  std::string problem;
  auto context = engine::gl::GlContext::CreateOffscreen(1280, 720, &problem);
  if (!context) {
    state.SkipWithError(problem.c_str());
    return;
  }
  engine::gl::GlRenderer renderer(*context);
  const auto heap = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and mapped large ones
  };
  const std::size_t heapBefore = heap();
  build();
  auto* camera = engine::SceneObject::Create("Camera");
  camera->transform().SetPosition(eye);
  camera->transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3(0, -4, 10)));
  camera->AddComponent<engine::Camera>()->SetFieldOfView(60);
  if (perFrame) perFrame();
  engine::testing::RunFrames(1);  // colliders into the physics world
  renderer.RenderFrame();
  // What the scene holds once drawn: meshes, colliders and the renderer's copies.
  state.counters["heap_mb"] = static_cast<double>(heap() - heapBefore) / (1024.0 * 1024.0);
  for (auto _ : state) {
    if (perFrame) perFrame();
    renderer.RenderFrame();
    benchmark::DoNotOptimize(context->ReadPixels(0, 0, 1, 1));
  }
  state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
  state.counters["triangles"] = renderer.lastFrame().triangles;
}

void BM_DrawFullCube(benchmark::State& state) {
  TimeDraw(
      state,
      [] {
        auto* cube = engine::SceneObject::Create("Creation")->AddComponent<hv::NovimCraftCube>();
        cube->Initialize(CreationVoxels(), -1);
      },
      {4, 6, -8});
}
BENCHMARK(BM_DrawFullCube)->Unit(benchmark::kMillisecond);

// 50,000 voxels placed by members, as a viewer holds them: merged into three cubes of
// the placement budget's size (20,000, 20,000, 10,000) side by side, one mesh each. A
// frame at 30 frames a second has 33 ms.
void BM_DrawPlacedVoxels50k(benchmark::State& state) {
  TimeDraw(
      state,
      [] {
        const std::vector<hv::VoxelData> voxels = CreationVoxels();
        float x = 0;
        for (std::size_t size : {std::size_t{20000}, std::size_t{20000}, std::size_t{10000}}) {
          auto* object = engine::SceneObject::Create("Placement");
          object->transform().SetPosition({x, 0, 0});
          object->AddComponent<hv::NovimCraftCube>()->Initialize(
              std::vector<hv::VoxelData>(voxels.begin(), voxels.begin() + static_cast<std::ptrdiff_t>(size)), 1);
          x += 9;
        }
      },
      {12, 8, -14});
  state.counters["frame_budget_ms"] = 1000.0 / 30;
}
BENCHMARK(BM_DrawPlacedVoxels50k)->Unit(benchmark::kMillisecond);

// The anchor of the draws above: the same camera and frame with nothing placed (the
// sky, the clear and the read-back that ends the frame).
void BM_DrawNothingPlaced(benchmark::State& state) { TimeDraw(state, [] {}, {12, 8, -14}); }
BENCHMARK(BM_DrawNothingPlaced)->Unit(benchmark::kMillisecond);

// One member's placement arriving: its voxels merged and its collider in the physics
// world in the same frame, for the probe's record of 800 voxels and a full cube.
void BM_PlacementArrives(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const std::vector<hv::VoxelData> all = CreationVoxels();
  const std::vector<hv::VoxelData> voxels(all.begin(), all.begin() + state.range(0));
  bool hit = false;
  for (auto _ : state) {
    auto* object = engine::SceneObject::Create("Placement");
    object->AddComponent<hv::NovimCraftCube>()->Initialize(voxels, 1);
    engine::testing::RunFrames(1);
    engine::RayHit found;
    hit = engine::Physics::CastRay(engine::Ray({0.05f, 10, 0.05f}, {0, -1, 0}), 20.f, &found);
    state.PauseTiming();
    engine::DestroyNow(object);
    engine::testing::RunFrames(1);
    state.ResumeTiming();
  }
  if (!hit) state.SkipWithError("the placement's collider was not in the world");
  state.counters["frame_budget_ms"] = 1000.0 / 30;
}
BENCHMARK(BM_PlacementArrives)->Arg(800)->Arg(20000)->Unit(benchmark::kMillisecond);

// A full instanced cell: 20,000 voxels in one 10-unit cell, one draw call a frame
// (the per-frame upload of both buffers included).
void BM_DrawFullInstancedCell(benchmark::State& state) {
  TimeDraw(
      state,
      [] {
        auto* creator = engine::SceneObject::Create("Craft")->AddComponent<hv::VoxelCreator>();
        creator->SetParts({hv::VoxelGeometry::UnitCube(), hv::VoxelGeometry::VertexColorMaterial(), nullptr, nullptr});
        for (const auto& c : Creation()) creator->CreateVoxelMesh(c, {1, 1, 1}, engine::Quaternion::Identity(), 1);
      },
      {5, 7, -6}, [] { engine::testing::RunFrames(1); });  // the cell's lists into its buffers
}
BENCHMARK(BM_DrawFullInstancedCell)->Unit(benchmark::kMillisecond);

// The stream's bytes in 64-byte buffers, through the reader: lines, "data:" and trimming.
void BM_StreamParse(benchmark::State& state) {
  const std::string text = StreamText(Creation());
  for (auto _ : state) {
    hv::VoxelStreamReader reader;
    std::size_t chunks = 0;
    for (std::size_t at = 0; at < text.size(); at += 64) chunks += reader.Feed(std::string_view(text).substr(at, 64)).size();
    benchmark::DoNotOptimize(chunks);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StreamParse)->Unit(benchmark::kMillisecond);

// The floor: the same bytes cut at line feeds into strings, nothing else.
void BM_BareLineSplit(benchmark::State& state) {
  const std::string text = StreamText(Creation());
  for (auto _ : state) {
    std::vector<std::string> lines;
    std::string pending;
    for (std::size_t at = 0; at < text.size(); at += 64) {
      std::string_view piece = std::string_view(text).substr(at, 64);
      for (std::size_t lf; (lf = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(lf + 1)) {
        pending.append(piece.substr(0, lf));
        if (!pending.empty()) lines.push_back(std::move(pending));
        pending.clear();
      }
      pending.append(piece);
    }
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareLineSplit)->Unit(benchmark::kMillisecond);

// Parsing each chunk's JSON into a record as well: the reader's full cost per voxel.
// Goal: within 2x of BM_BareJsonParse, and no exception ("throws" 0): an exception on
// this path costs more than the parse itself.
void BM_StreamParseAndDecode(benchmark::State& state) {
  const std::string text = StreamText(Creation());
  const int64_t throwsBefore = bench::Throws();
  for (auto _ : state) {
    hv::VoxelStreamReader reader;
    std::size_t voxels = 0;
    for (std::size_t at = 0; at < text.size(); at += 64) {
      for (const std::string& chunk : reader.Feed(std::string_view(text).substr(at, 64))) {
        try {
          voxels += engine::RecordJson::FromJson<hv::VoxelChunkData>(chunk).GetVoxelData().size.x > 0;
        } catch (const std::exception&) {
        }
      }
    }
    benchmark::DoNotOptimize(voxels);
  }
  state.counters["throws"] = static_cast<double>(bench::Throws() - throwsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StreamParseAndDecode)->Unit(benchmark::kMillisecond);

// The anchor of BM_StreamParseAndDecode: nlohmann's parse of the same chunks' JSON, the
// lines already cut and their "data: " taken off, nothing read out of the documents.
void BM_BareJsonParse(benchmark::State& state) {
  std::vector<std::string> chunks;
  for (const auto& c : Creation()) chunks.push_back(engine::RecordJson::ToJson(c));
  for (auto _ : state) {
    std::size_t objects = 0;
    for (const std::string& chunk : chunks) objects += nlohmann::json::parse(chunk).is_object();
    benchmark::DoNotOptimize(objects);
  }
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
