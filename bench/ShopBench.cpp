// The avatar shop opened on a 500-item catalogue, headless: the time from the lineup
// to its first drawn list (the list's cells laid out and bound) in the icon and list
// styles, and the cost of one frame while the list scrolls.
//
// Budgets: the open within 100 ms, the time under which a tap's answer is seen as
// instant; a scroll frame within 4 ms, an eighth of a 30 fps frame, as the shop is
// drawn over the world, whose render and game logic keep the rest of the frame.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Shops/Shop/List/ShopListStyles.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/ScrollView.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace hv;
using namespace hv::dialog_templates;

std::vector<ShopItemData> Catalogue() {
  std::vector<ShopItemData> items;
  for (int i = 0; i < 500; ++i) {
    ShopItemData item;
    item.id = "pack-" + std::to_string(i);
    item.type = "gem";
    item.currency = "gem";
    item.price = 10 + i;
    item.has_limit = i % 3 == 0;
    item.stock = i % 5;
    items.push_back(std::move(item));
  }
  return items;
}

// The shop's list panel as the shop dialog builds it, on a canvas of its own.
template <class T>
struct ListScene {
  engine::testing::TestLoop loop;
  // The price texts' language.
  hv::testing::ServiceLocatorTestScope services{hv::BindViewServices, hv::BindLocalizeServices};
  engine::SceneObject* canvas = nullptr;
  T* controller = nullptr;
  explicit ListScene(bool icons) {
    canvas = MakeRect("Canvas", nullptr);
    Rect(canvas).SetSizeDelta({1920, 1080});
    canvas->AddComponent<engine::Canvas>();
    auto* templates = MakeRect("Templates", canvas);
    templates->SetActive(false);
    auto* panel = MakeRect("Panel", canvas);
    Rect(panel).SetSizeDelta({1060, 780});
    auto* list = MakeRect("List", panel);
    Stretch(list);
    controller = panel->AddComponent<T>();
    if constexpr (std::is_same_v<T, ShopIconStyleListController>) {
      controller->cellSize = 170;
      controller->SetRowCount(6);
      controller->SetScroller(MakeVerticalList(list), shop_cells::MakeIconRowTemplate(templates, 6, 170));
    } else {
      controller->SetScroller(MakeVerticalList(list), shop_cells::MakeRowTemplate(templates, 1040));
    }
    (void)icons;
    loop.Loop().RunFrame();
  }
  ~ListScene() { engine::DestroyNow(canvas); }
};

template <class T>
void OpenToFirstDrawnList(benchmark::State& state) {
  const std::vector<ShopItemData> items = Catalogue();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ListScene<T>>(true);
    state.ResumeTiming();
    scene->controller->CreateList(items);
    scene->loop.Loop().RunFrame();
    benchmark::DoNotOptimize(scene->controller->Scroller()->VisibleCells().size());
    state.PauseTiming();
    if (scene->controller->Scroller()->VisibleCells().empty()) state.SkipWithError("no cells drawn");
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_ShopIconStyleOpenTo500ItemsDrawn(benchmark::State& state) { OpenToFirstDrawnList<ShopIconStyleListController>(state); }
BENCHMARK(BM_ShopIconStyleOpenTo500ItemsDrawn)->Unit(benchmark::kMillisecond);

void BM_ShopListStyleOpenTo500ItemsDrawn(benchmark::State& state) { OpenToFirstDrawnList<ShopListStyleListController>(state); }
BENCHMARK(BM_ShopListStyleOpenTo500ItemsDrawn)->Unit(benchmark::kMillisecond);

template <class T>
void ScrollFrame(benchmark::State& state) {
  ListScene<T> scene(true);
  scene.controller->CreateList(Catalogue());
  scene.loop.Loop().RunFrame();
  auto* scroll = scene.controller->Scroller()->object().template GetComponent<engine::ScrollView>();
  float position = 1.f;
  float step = -0.004f;
  for (auto _ : state) {
    // Down the whole list and back, a little further each frame.
    position += step;
    if (position <= 0.f || position >= 1.f) step = -step;
    scroll->SetVerticalNormalizedPosition(position);
    scene.loop.Loop().RunFrame();
  }
}

void BM_ShopIconStyleScrollFrame(benchmark::State& state) { ScrollFrame<ShopIconStyleListController>(state); }
BENCHMARK(BM_ShopIconStyleScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopListStyleScrollFrame(benchmark::State& state) { ScrollFrame<ShopListStyleListController>(state); }
BENCHMARK(BM_ShopListStyleScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
