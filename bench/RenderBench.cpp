// One frame of the sample world drawn by the GL renderer at 1280 × 720 on the
// offscreen context: the world's models as the content generator writes them
// (scripts/generate-content), loaded through GltfModel and lit by a sun, under a
// skybox camera. Wall time per frame includes waiting for the GPU (the frame is read
// back by one pixel); the counters give the draw calls, the triangles and the CPU
// time spent building and submitting the frame. The grid variant repeats the world
// N × N times for a heavier scene.
#include "engine/Core/Testing.h"
#include "engine/Data/Gzip.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Render/Light.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kWorldModels[] = {"models/novim-skyland.glb", "models/sub/game-corner.glb.gz",
                                    "models/sub/plaza-arch.glb", "models/sub/notice-boards.glb"};

// The generated content tree, made once per run in a temporary folder.
struct Content {
  fs::path root;
  std::string problem;
  Content() {
    root = fs::temp_directory_path() / ("hv_render_bench_" + std::to_string(std::random_device{}()));
    const std::string command = "'" HV_CONTENT_GENERATOR "' '" + root.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) problem = "the sample content could not be generated";
  }
  ~Content() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  engine::Bytes Model(const std::string& path) const {
    std::ifstream in(root / "worlds/novim-skyland" / path, std::ios::binary);
    engine::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (path.ends_with(".gz")) bytes = engine::Gzip::Decompress(bytes);
    return bytes;
  }
};

const Content& SampleContent() {
  static const Content content;
  return content;
}

struct World {
  engine::testing::TestLoop loop;
  std::unique_ptr<engine::gl::GlContext> context;
  std::unique_ptr<engine::gl::GlRenderer> renderer;
  std::vector<std::unique_ptr<engine::GltfModel>> models;
  std::string problem;

  explicit World(int gridSize) {
    const auto& content = SampleContent();
    if (!content.problem.empty()) {
      problem = content.problem;
      return;
    }
    context = engine::gl::GlContext::CreateOffscreen(1280, 720, &problem);
    if (!context) return;
    renderer = std::make_unique<engine::gl::GlRenderer>(*context);
    auto* root = engine::SceneObject::Create("World");
    for (const char* path : kWorldModels) {
      auto model = std::make_unique<engine::GltfModel>();
      auto load = model->LoadBinaryAsync(content.Model(path), std::string("https://cdn.test/") + path, {}, {}, {});
      while (!load.IsCompleted()) engine::testing::RunFrames(1);
      if (!load.Result()) {
        problem = std::string(path) + ": " + model->error();
        return;
      }
      models.push_back(std::move(model));
    }
    // The world's models side by side in each cell of the grid, 40 m apart.
    for (int gx = 0; gx < gridSize; ++gx) {
      for (int gz = 0; gz < gridSize; ++gz) {
        auto* cell = engine::SceneObject::Create("Cell", root);
        cell->transform().SetPosition({40.f * static_cast<float>(gx), 0, 40.f * static_cast<float>(gz)});
        for (auto& model : models) model->InstantiateMainScene(cell->transform());
      }
    }
    auto* sun = engine::SceneObject::Create("Sun");
    sun->transform().SetEulerDegrees({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Directional);
    const float extent = 40.f * static_cast<float>(gridSize);
    auto* eye = engine::SceneObject::Create("Camera");
    eye->transform().SetPosition({-0.25f * extent - 10, 0.35f * extent + 12, -0.25f * extent - 10});
    eye->transform().SetRotation(engine::Quaternion::LookRotation(
        engine::Vector3(0.5f * extent - 20, 0, 0.5f * extent - 20) - eye->transform().position()));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(4 * extent + 100);
    engine::RenderSettings::Current().fog = true;
    engine::RenderSettings::Current().fogMode = engine::FogMode::Linear;
    engine::RenderSettings::Current().fogEndDistance = 4 * extent + 100;
    renderer->RenderFrame();  // uploads outside the timing
  }
};

void RunFrames(benchmark::State& state, int gridSize) {
  World world(gridSize);
  if (!world.problem.empty() || !world.renderer) {
    state.SkipWithError(world.problem.empty() ? "no renderer" : world.problem.c_str());
    return;
  }
  double submit = 0;
  for (auto _ : state) {
    world.renderer->RenderFrame();
    submit += world.renderer->lastFrame().submitMilliseconds;
    // One pixel read back waits for the frame to be finished.
    benchmark::DoNotOptimize(world.context->ReadPixels(0, 0, 1, 1));
  }
  // HV_RENDER_BENCH_FRAME=DIR keeps each variant's last frame as a PNG there, to look at.
  if (const char* dir = std::getenv("HV_RENDER_BENCH_FRAME"); dir && *dir) {
    const auto png = world.renderer->CaptureFrame()->EncodeToPNG();
    std::ofstream(fs::path(dir) / ("render_bench_" + std::to_string(gridSize) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const auto& stats = world.renderer->lastFrame();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["submit_ms"] = benchmark::Counter(submit, benchmark::Counter::kAvgIterations);
}

void BM_RenderSampleWorld(benchmark::State& state) { RunFrames(state, 1); }
BENCHMARK(BM_RenderSampleWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSampleWorldGrid(benchmark::State& state) { RunFrames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RenderSampleWorldGrid)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
