// A screenshot at 1920 × 1080 on the offscreen (software) GL context: the capture as
// the screenshot mode takes it (the interface hidden for the frames around the read,
// the frame read back, bounded and cropped) and its save as a PNG file in the cache's
// "screenshot" folder, against a bare libpng write of the same pixels to a file.
#include "AV/SoundEffectServiceFake.h"
#include "Core/UI/ScreenShot/ScreenCapture.h"
#include "Core/UI/ScreenShot/ScreenshotService.h"

#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The screen the service reads: one frame of the renderer's scene each time.
class RendererCapture final : public hv::IScreenCapture {
 public:
  explicit RendererCapture(engine::gl::GlRenderer& renderer) : renderer_(renderer) {}
  bool IsAvailable() const override { return true; }
  std::shared_ptr<engine::Texture2D> CaptureScreen() override {
    renderer_.RenderFrame();
    return renderer_.CaptureFrame();
  }

 private:
  engine::gl::GlRenderer& renderer_;
};

struct Stage {
  engine::testing::TestLoop loop;
  std::unique_ptr<engine::gl::GlContext> context;
  std::unique_ptr<engine::gl::GlRenderer> renderer;
  fs::path folder = fs::temp_directory_path() / ("hv_screenshot_bench_" + std::to_string(std::random_device{}()));
  std::string problem;

  Stage() {
    context = engine::gl::GlContext::CreateOffscreen(kWidth, kHeight, &problem);
    if (!context) return;
    renderer = std::make_unique<engine::gl::GlRenderer>(*context);
    engine::Application::Instance().SetCachePath(folder);
    hv::ServiceLocator::Add<hv::ISoundEffectService>(new hv::SoundEffectServiceFake());
    hv::ServiceLocator::Add<hv::IScreenCapture>(new RendererCapture(*renderer));
    // A textured wall filling the view, so that the pixels compress like a scene does:
    // smooth shading with detail, not one flat colour.
    auto* cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 0, -3});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.3f, 0.5f, 0.8f, 1));
    auto texture = engine::Texture2D::Create(256, 256);
    std::mt19937 noise(7);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const float n = static_cast<float>(noise() % 32) / 255.f;
        texture->SetPixel(x, y, engine::Color(static_cast<float>(x) / 255.f + n, static_cast<float>(y) / 255.f, 0.4f + n, 1));
      }
    }
    texture->Apply();
    engine::GltfShaders::EnsureRegistered();
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kUnlit));
    material->SetColor("baseColorFactor", engine::Color::White());
    material->SetTexture("_MainTex", texture);
    material->SetVector("_MainTex_ST", {3, 2, 0, 0});
    auto quad = std::make_shared<engine::Mesh>();
    quad->SetVertices({{-4, -2.5f, 0}, {4, -2.5f, 0}, {4, 2.5f, 0}, {-4, 2.5f, 0}});
    quad->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    auto* wall = engine::SceneObject::Create("Wall")->AddComponent<engine::ModelRenderer>();
    wall->SetMesh(quad);
    wall->SetBaseMaterial(material);
  }
  ~Stage() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void BM_CaptureToSavedPng(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.context) {
    state.SkipWithError(stage.problem.c_str());
    return;
  }
  auto* shots = hv::ServiceLocator::Get<hv::ScreenshotService>();
  for (auto _ : state) {
    auto taking = shots->TakeScreenShot({});
    engine::testing::RunUntil([&] { return taking.IsCompleted(); });
    auto picture = taking.Result();
    auto saving = shots->Save(picture, {});
    engine::testing::RunUntilReal([&] { return saving.IsCompleted(); });
    const std::string path = saving.Result();
    benchmark::DoNotOptimize(path);
    picture->Destroy();
    std::error_code ec;
    fs::remove(path, ec);
  }
  state.SetLabel("1920x1080");
}
BENCHMARK(BM_CaptureToSavedPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame's pixels written by libpng alone (default compression, no filter choice).
void BM_BareLibpngWrite(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.context) {
    state.SkipWithError(stage.problem.c_str());
    return;
  }
  stage.renderer->RenderFrame();
  auto frame = stage.renderer->CaptureFrame();
  const auto pixels = frame->GetPixels32();
  fs::create_directories(stage.folder);
  const fs::path file = stage.folder / "bare.png";
  for (auto _ : state) {
    FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(out);
      state.SkipWithError("libpng failed");
      return;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Texture rows are bottom first; a PNG's are top first.
    for (int y = kHeight - 1; y >= 0; --y) {
      png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[static_cast<size_t>(y) * kWidth]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
  frame->Destroy();
  state.SetLabel("1920x1080");
}
BENCHMARK(BM_BareLibpngWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
