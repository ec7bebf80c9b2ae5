// The UI pass's cost per frame for a busy screen: 1,000 widgets (images of a few
// sprite sheets, some masked, some faded) and 200 labels of mixed Japanese and Latin
// text. Measured apart: building the vertex list (CPU, no GL) and the whole submission
// (build, upload, draw calls) on an offscreen context; the GPU's (or the software
// rasteriser's) own drawing time is left out, so the number is the main thread's.
#include "engine/Core/Testing.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/GL/UiPass.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct BusyScreen {
  engine::testing::TestLoop loop;
  BusyScreen() {
    Screen::SetSize(kWidth, kHeight);
    std::shared_ptr<Texture2D> sheets[3];
    for (auto& s : sheets) {
      s = Texture2D::Create(256, 256);
      s->Apply();
    }
    auto* canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto place = [](SceneObject* o, float x, float y, float w, float h) {
      auto* rt = RectTransform::Of(o);
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0, 0});
      rt->SetAnchoredPosition({x, y});
      rt->SetSizeDelta({w, h});
    };
    // 20 panels of 50 widgets: a masked, partly faded panel holding sliced and simple images.
    for (int p = 0; p < 20; ++p) {
      auto* panel = SceneObject::Create<RectTransform>("Panel", canvas);
      place(panel, static_cast<float>((p % 5) * 250), static_cast<float>((p / 5) * 170), 240, 160);
      panel->AddComponent<Image>();
      if (p % 4 == 0) panel->AddComponent<Mask>();
      if (p % 3 == 0) panel->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
      for (int i = 0; i < 49; ++i) {
        auto* w = SceneObject::Create<RectTransform>("Widget", panel);
        place(w, static_cast<float>((i % 7) * 34), static_cast<float>((i / 7) * 22), 32, 20);
        auto* image = w->AddComponent<Image>();
        image->SetSprite(std::make_shared<Sprite>("s", Rect(0, 0, 32, 32), Vector2{0.5f, 0.5f}, 100.f,
                                                  Vector4{4, 4, 4, 4}, sheets[(i / 10) % 3]));
        if (i % 2) image->SetType(Image::Type::Sliced);
      }
    }
    for (int l = 0; l < 200; ++l) {
      auto* o = SceneObject::Create<RectTransform>("Label", canvas);
      place(o, static_cast<float>((l % 8) * 160), static_cast<float>((l / 8) * 28), 150, 26);
      auto* label = o->AddComponent<Label>();
      label->SetFontSize(18);
      label->SetText("Player " + std::to_string(l) + " <color=#4CBEE6>こんにちは</color>");
    }
    engine::testing::RunFrames(1);
  }
};

void BM_UiMeshBuild(benchmark::State& state) {
  BusyScreen screen;
  GlyphAtlas glyphs;
  UiMeshBuilder builder(glyphs);
  UiMesh mesh;
  builder.Build(UIEvents::Current().canvases(), mesh);  // glyphs rasterised once
  for (auto _ : state) {
    builder.Build(UIEvents::Current().canvases(), mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
  state.counters["commands"] = static_cast<double>(mesh.commands.size());
}
BENCHMARK(BM_UiMeshBuild)->Unit(benchmark::kMicrosecond);

void BM_UiPassSubmit(benchmark::State& state) {
  std::string error;
  auto context = gl::GlContext::CreateOffscreen(kWidth, kHeight, &error);
  if (!context) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  BusyScreen screen;
  auto pass = UiPass::Create(*context, &error);
  if (!pass) {
    state.SkipWithError(error.c_str());
    return;
  }
  pass->Draw(*context);
  for (auto _ : state) pass->Draw(*context);
  state.counters["drawCalls"] = pass->lastStats().drawCalls;
  state.counters["upload_bytes"] = static_cast<double>(pass->lastStats().bufferUploadBytes);
}
BENCHMARK(BM_UiPassSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace
