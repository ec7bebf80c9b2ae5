/*
 * Drives a scroll view with simulated pointer and wheel input and checks where its content,
 * scrollbar, mask hits and recycled cells end up. The fixture builds the same object tree for each
 * test: 1000 of content in a 400 viewport, which leaves 600 to scroll. So anchoredPosition().y
 * starts at 0 at the top and reaches 600 at the bottom, while the normalized position goes from 1
 * to 0.
 */
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/UiTestDriver.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

RectTransform& ScrollRt(SceneObject* o) { return *RectTransform::Of(o); }

// A 400 x 400 scroll view centred on the 1080 x 1920 screen, with a masked
// viewport filling it and a content anchored at its top.
class ScrollViewTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  UiTestDriver ui;
  SceneObject* canvas = nullptr;
  SceneObject* view = nullptr;
  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;

  void SetUp() override {
    canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasRaycaster>();
    view = SceneObject::Create<RectTransform>("Scroll", canvas);
    // Centred, this covers x 340 to 740 and y 760 to 1160 on the screen, so a drag or wheel event
    // in the tests has to start inside that area.
    ScrollRt(view).SetSizeDelta({400, 400});
    view->AddComponent<Image>();
    scroll = view->AddComponent<ScrollView>();
    auto* viewport = SceneObject::Create<RectTransform>("Viewport", view);
    ScrollRt(viewport).SetAnchors({0, 0}, {1, 1});
    ScrollRt(viewport).SetSizeDelta({0, 0});
    viewport->AddComponent<Image>();
    viewport->AddComponent<Mask>();
    auto* c = SceneObject::Create<RectTransform>("Content", viewport);
    content = &ScrollRt(c);
    // Anchors and pivot both sit on the top edge, so y is 0 at rest and grows as the content moves
    // up; a width delta of 0 keeps it as wide as the viewport.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll->SetViewport(&ScrollRt(viewport));
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
  }
};

TEST_F(ScrollViewTest, DraggingScrollsTheContentAndClampedMovementStopsAtTheEnds) {
  scroll->SetMovementType(ScrollView::MovementType::Clamped);
  scroll->SetInertia(false);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  std::vector<Vector2> seen;
  scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });

  ui.DragAt({540, 900}, {540, 1200}, 6);  // finger moves up 300
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  // 300 of the 600 range is scrolled, so 1 - 300 / 600 = 0.5.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back().y, 0.5f, 1e-5);

  ui.DragAt({540, 800}, {540, 1300}, 5);  // far past the end
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, ElasticContentSpringsBackAndAFlingCarriesOn) {
  ui.DragAt({540, 1000}, {540, 800}, 4);  // pull down past the top
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -200);  // rubber band: less than the finger
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);

  ui.DragAt({540, 900}, {540, 1100}, 2);  // a quick flick up
  const float released = content->anchoredPosition().y;
  engine::testing::RunFrames(3);
  EXPECT_GT(content->anchoredPosition().y, released);
  engine::testing::AdvanceSeconds(5);
  // The fling may reach the bottom, so the bound is the 600 range plus half a unit for a spring
  // that is still settling.
  EXPECT_LE(content->anchoredPosition().y, 600.5f);
  // Compared exactly: the speed must end at zero, not merely decay towards it.
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollViewTest, WheelScrollsAndTheScrollbarFollowsBothWays) {
  auto* barObj = SceneObject::Create<RectTransform>("Bar", view);
  ScrollRt(barObj).SetAnchors({1, 0}, {1, 1});
  ScrollRt(barObj).SetSizeDelta({20, 0});
  auto* handle = SceneObject::Create<RectTransform>("Handle", barObj);
  auto* bar = barObj->AddComponent<Scrollbar>();
  bar->SetDirection(Scrollbar::Direction::BottomToTop);
  bar->SetHandleRect(&ScrollRt(handle));
  scroll->SetVerticalScrollbar(bar);
  EXPECT_FLOAT_EQ(bar->size(), 0.4f);
  EXPECT_FLOAT_EQ(bar->value(), 1);

  scroll->SetScrollSensitivity(60);
  ui.ScrollAt({540, 960}, {0, -5});  // wheel down: content moves up
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5);
  // The handle starts at value * (1 - size) = 0.5 * 0.6 = 0.3 of the track.
  EXPECT_NEAR(ScrollRt(handle).anchorMin().y, 0.3f, 1e-5);

  // The other direction: SetValue notifies, and the scroll view has to answer by moving the
  // content.
  bar->SetValue(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
}

TEST_F(ScrollViewTest, MaskedChildrenOutsideTheViewportTakeNoHits) {
  auto* item = SceneObject::Create<RectTransform>("Item", &content->object());
  item->AddComponent<Image>();
  ScrollRt(item).SetAnchors({0, 1}, {1, 1});
  ScrollRt(item).SetSizeDelta({0, 100});
  ScrollRt(item).SetAnchoredPosition({0, -750});  // below the viewport
  const Vector2 p = ScrollRt(item).LocalPointToScreenPoint({0, 0});
  for (auto& hit : UIEvents::Current().RaycastAll(p)) EXPECT_NE(hit.object, item);
  scroll->SetVerticalNormalizedPosition(0.f);
  // Scrolling to the bottom lifts the item by 600, to 150 below the viewport's top, so its screen
  // point has to be computed again.
  auto hits = UIEvents::Current().RaycastAll(ScrollRt(item).LocalPointToScreenPoint({0, 0}));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, item);
}

// Feeds the list equal rows of 100 and alternates two templates by parity, so that reuse can be
// counted for each template. The list gets a plain pointer to it, so it must live as long as the
// list uses it.
class Numbers : public RecyclingListDataSource {
 public:
  int count = 1000;
  std::vector<int> asked;
  int ItemCount() override { return count; }
  float ItemSize(int) override { return 100; }
  RectTransform* CellForIndex(RecyclingListView& list, int index) override {
    asked.push_back(index);
    return list.DequeueCell(index % 2 ? "Odd" : "Even");
  }
};

TEST_F(ScrollViewTest, RecyclingListBuildsOnlyVisibleCellsAndReusesThem) {
  auto* list = view->AddComponent<RecyclingListView>();
  auto* even = SceneObject::Create<RectTransform>("EvenCell", canvas);
  even->AddComponent<Image>();
  auto* odd = SceneObject::Create<RectTransform>("OddCell", canvas);
  list->RegisterTemplate("Even", even);
  list->RegisterTemplate("Odd", odd);
  EXPECT_FALSE(even->IsActiveSelf());
  Numbers data;
  list->SetDataSource(&data);
  std::vector<int> shown, hidden;
  list->onCellVisible.AddListener([&](int i, RectTransform*) { shown.push_back(i); });
  list->onCellHidden.AddListener([&](int i, RectTransform*) { hidden.push_back(i); });

  list->ReloadData(1.f);
  EXPECT_FLOAT_EQ(content->rect().height, 100000);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list->CreatedCount("Even") + list->CreatedCount("Odd"), 4);
  EXPECT_FLOAT_EQ(list->CellAt(2)->anchoredPosition().y, -200);

  content->SetAnchoredPosition({0, 250});  // items 2..6 in view
  // The content was moved directly, not through the list, so a frame is run for the list to catch
  // up; JumpTo below is checked without one.
  engine::testing::RunFrames(1);
  // The view now spans 250 to 650: row 1 ends at 200 and is gone, row 2 ends at 300 and still
  // shows.
  EXPECT_EQ(hidden, (std::vector<int>{0, 1}));
  auto visible = list->VisibleCells();
  EXPECT_EQ(visible.size(), 5u);
  EXPECT_EQ(visible.begin()->first, 2);
  EXPECT_EQ(list->CreatedCount("Even"), 3);  // 0 went to 4; 6 needed one more
  EXPECT_EQ(list->CreatedCount("Odd"), 2);   // 1 went to 5

  list->JumpTo(500);
  EXPECT_EQ(list->VisibleCells().begin()->first, 500);
  EXPECT_FLOAT_EQ(list->CellAt(500)->anchoredPosition().y, -50000);
  // Rows 500 to 503 need two cells of each kind, which the five made so far can supply; the limit
  // leaves room for one more.
  EXPECT_LE(list->CreatedCount("Even") + list->CreatedCount("Odd"), 6);
  EXPECT_EQ(list->CellAt(502)->object().name(), "EvenCell");

  data.count = 3;
  list->ReloadData(0.f);  // fewer items than fit: all shown, nothing more made
  EXPECT_EQ(list->VisibleCells().size(), 3u);
  // At least five cells exist and three are in use, which leaves two or more in the pools.
  EXPECT_GE(list->PooledCount("Even") + list->PooledCount("Odd"), 2);
  data.count = 0;
  list->ReloadData();
  EXPECT_TRUE(list->VisibleCells().empty());
}

}  // namespace
