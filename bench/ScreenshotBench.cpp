// A screenshot at 1920 × 1080 on the offscreen (software) GL context: the capture as
// the screenshot mode takes it (the interface hidden for the frames around the read,
// the frame read back, bounded and cropped) and its save as a PNG file in the cache's
// "screenshot" folder, against the same frame done bare: the textured wall drawn by a
// shader of its own with plain GL calls into a framebuffer of the same size, read back
// with glReadPixels and written by libpng to a file. The anchor draws the same frame
// itself, so the two compare the whole capture rather than its PNG part alone.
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
#include <epoxy/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// The wall's texture as the stage makes it, in bytes.
std::vector<uint8_t> WallTexels() {
  std::vector<uint8_t> texels;
  std::mt19937 noise(7);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int n = static_cast<int>(noise() % 32);
      texels.insert(texels.end(), {static_cast<uint8_t>(std::min(255, x + n)), static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(102 + n), 255});
    }
  }
  return texels;
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The stage's frame with plain GL: the wall fills the view (its 8 x 5 at 3 m, seen at a
// 60 degree field, shows its texture tiled 3 x 2 from u 0.345 to 2.655 and v 0.307 to
// 1.693), drawn over the cleared background with the depth test on, then read back and
// written by libpng with its defaults.
void BM_BareGlCaptureToLibpng(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.context) {
    state.SkipWithError(stage.problem.c_str());
    return;
  }
  stage.context->MakeCurrent();
  GLuint color = 0, depth = 0, fbo = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);

  const GLuint program = glCreateProgram();
  const GLuint vs = Compile(GL_VERTEX_SHADER,
                            "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 uv;"
                            "void main() { uv = t; gl_Position = vec4(p, 0.5, 1.0); }");
  const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                            "#version 330 core\nin vec2 uv; uniform sampler2D tex; uniform vec4 tint; out vec4 c;"
                            "void main() { c = texture(tex, uv) * tint; }");
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);

  const float quad[] = {-1, -1, 0.345f, 0.307f, 1, -1, 2.655f, 0.307f, 1, 1, 2.655f, 1.693f, -1, 1, 0.345f, 1.693f};
  const GLushort indices[] = {0, 2, 1, 0, 3, 2};
  GLuint vao = 0, buffers[2] = {};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);

  const std::vector<uint8_t> texels = WallTexels();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "tex"), 0);
  glUniform4f(glGetUniformLocation(program, "tint"), 1, 1, 1, 1);

  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  fs::create_directories(stage.folder);
  const fs::path file = stage.folder / "bare.png";
  for (auto _ : state) {
    if (!linked || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      state.SkipWithError("the bare frame cannot be drawn");
      break;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.3f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(out);
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL's rows are bottom first; a PNG's are top first.
    for (int y = kHeight - 1; y >= 0; --y) png_write_row(png, &pixels[static_cast<size_t>(y) * kWidth * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
  glDeleteTextures(1, &texture);
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &depth);
  glDeleteRenderbuffers(1, &color);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  glBindVertexArray(0);
  state.SetLabel("1920x1080");
}
BENCHMARK(BM_BareGlCaptureToLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
