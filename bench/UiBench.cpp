// UI costs that scale with screen content: laying out and hit-testing a long
// widget list, and measuring chat-sized lines of mixed Japanese and Latin text.
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/UIEvents.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A canvas with a column of 1,000 buttons (image + button each) under a fitter.
struct WidgetScene {
  // Declared first, so the loop is constructed before the constructor body creates any scene
  // object.
  engine::testing::TestLoop loop;
  RectTransform* content = nullptr;
  WidgetScene() {
    auto* canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasRaycaster>();
    auto* c = SceneObject::Create<RectTransform>("Content", canvas);
    content = RectTransform::Of(c);
    // Anchored across the parent's top edge with the pivot at the top, so the column keeps its top
    // in place and grows downward.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* column = c->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(4);
    // Only width is force-expanded; heights stay with each item's LayoutElement. 1,000 items of 40
    // plus 999 gaps of 4 make 43,996 units, before any padding.
    column->SetChildForceExpand(true, false);
    c->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 1000; ++i) {
      auto* item = SceneObject::Create<RectTransform>("Item", c);
      auto* image = item->AddComponent<Image>();
      item->AddComponent<Button>()->SetTargetGraphic(image);
      item->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    }
    // Lays the column out here, so the timed loops start from finished rectangles and not from the
    // first build.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  }
};

void BM_LayoutOf1000Widgets(benchmark::State& state) {
  WidgetScene scene;
  // Starts at the wider value, so the first timed pass sets 900 and the passes then alternate.
  float width = 1000;
  for (auto _ : state) {
    // A width change makes every child's rectangle change.
    width = width == 1000 ? 900 : 1000;
    scene.content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.content);
    benchmark::DoNotOptimize(scene.content->rect());
  }
}
BENCHMARK(BM_LayoutOf1000Widgets)->Unit(benchmark::kMillisecond);

void BM_HitTestOver1000Widgets(benchmark::State& state) {
  WidgetScene scene;
  auto& events = UIEvents::Current();
  for (auto _ : state) {
    // The result is a fresh local each time, so building and freeing it is part of the measured
    // cost.
    auto hits = events.RaycastAll({540, 1900});
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_HitTestOver1000Widgets)->Unit(benchmark::kMillisecond);

void BM_Measure1000ChatLines(benchmark::State& state) {
  engine::testing::TestLoop loop;
  auto* o = SceneObject::Create<RectTransform>("Chat");
  RectTransform::Of(o)->SetSizeDelta({600, 100});
  auto* label = o->AddComponent<Label>();
  label->SetFontSize(28);
  std::vector<std::string> lines;
  const char* pieces[] = {"こんにちは！", "今日のイベント", " see you at 8pm ", "<b>楽しみ</b>", " lol ",
                          "<color=#4CBEE6>ありがとう</color>", " where is the stage? ", "了解です"};
  for (int i = 0; i < 1000; ++i) {
    std::string line;
    for (int k = 0; k < 5; ++k) line += pieces[(i * 7 + k * 3) % 8];
    // The piece pattern repeats every 8 lines; the number keeps all the lines distinct, so SetText
    // never receives the text it already holds.
    lines.push_back(line + std::to_string(i));
  }
  Font::Default();  // font loading is not what is measured
  // One iteration measures all 1,000 lines, so a reported millisecond is a microsecond per line.
  for (auto _ : state) {
    int total = 0;
    for (const auto& line : lines) {
      label->SetText(line);
      total += label->lineCount();
      benchmark::DoNotOptimize(label->preferredWidth());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Measure1000ChatLines)->Unit(benchmark::kMillisecond);

}  // namespace
