/*
 * Drives a TableView through its public calls and simulated touches, and checks which cells exist,
 * where they lie and how often they were filled. The fixture builds the scene but sets no data
 * source, so that a test can choose spacing, padding, direction and cache before SetDataSource
 * lays the list out. Most tests share one layout: five cells of 100, gaps of 10 and a top padding
 * of 20, so cell i starts at 20 + 110 * i and the content is 560 long under a window of 250.
 */
#include "View/UI/TableView.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace hv {
namespace {

engine::RectTransform& Rt(engine::SceneObject* o) { return *engine::RectTransform::Of(o); }

// Counts fills under the index the cell carries when it is handed over, so the view must set the
// index before it asks for the content.
struct ListSource : ITableViewDataSource {
  int count = 5;
  float height = 100;
  std::map<int, int> filled;  // index -> how many times a cell was filled for it
  int GetNumberOfCells(TableView&) override { return count; }
  engine::Vector2 GetCellSize(TableView&, int) override { return {200, height}; }
  void ImplementCellContent(TableView&, TableViewCell& cell) override { ++filled[cell.Index()]; }
};

// A 300 x 250 window centred on the screen whose own scroll view moves a content
// child; cells are copies of an inactive template.
class TableViewTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::UiTestDriver ui;
  engine::SceneObject* window = nullptr;
  TableView* table = nullptr;
  SingleTouchScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  ListSource source;

  void SetUp() override {
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    window = engine::SceneObject::Create<engine::RectTransform>("List", canvas);
    Rt(window).SetSizeDelta({300, 250});
    window->AddComponent<engine::Image>();
    scroll = window->AddComponent<SingleTouchScrollRect>();
    // Without inertia the list rests where the finger leaves it, so a drag of 200 can be checked
    // as an offset of 200.
    scroll->SetInertia(false);
    scroll->SetMovementType(engine::ScrollView::MovementType::Clamped);
    auto* c = engine::SceneObject::Create<engine::RectTransform>("Content", window);
    content = &Rt(c);
    scroll->SetContent(content);
    // The template hangs under the window, not under the content, so that the content's children
    // can be counted against the cells in use.
    auto* cellObject = engine::SceneObject::Create<engine::RectTransform>("Cell", window);
    cellObject->SetActive(false);
    auto* cellTemplate = cellObject->AddComponent<TableViewCell>();
    table = window->AddComponent<TableView>();
    table->SetCellTemplate(cellTemplate);
    table->SetScrollRect(scroll);
  }

  // Call it before SetDataSource or ReloadData: the two setters only store their values and move
  // no cell.
  void UseSampleLayout(float spacing = 10) {
    table->SetSpacing(spacing);
    table->SetContentPadding({.left = 0, .right = 0, .top = 20, .bottom = 0});
  }
  std::vector<int> Indices() const {
    std::vector<int> out;
    for (auto* c : table->GetCells()) out.push_back(c->Index());
    return out;
  }
  // The cell must be in use, since GetCellAtIndex gives null for an index out of view. Positions
  // fall below zero going down: an offset of 130 reads -130.
  float CellY(int index) const { return Rt(&table->GetCellAtIndex(index)->object()).anchoredPosition().y; }
};

TEST_F(TableViewTest, BuildsOnlyTheVisibleCellsAtTheirOffsets) {
  UseSampleLayout();
  table->SetDataSource(&source);
  EXPECT_FLOAT_EQ(content->size().y, 560);
  EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(CellY(0), -20);
  EXPECT_FLOAT_EQ(CellY(1), -130);
  EXPECT_FLOAT_EQ(CellY(2), -240);
  EXPECT_FLOAT_EQ(Rt(&table->GetCellAtIndex(1)->object()).size().y, 100);
  EXPECT_EQ(source.filled, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(table->GetCellAtIndex(3), nullptr);
}

// Cell 0 covers 20 to 120 and cell 1 starts at 130, so 125 lies in the gap and counts for cell 1,
// while 115 is still in cell 0.
TEST_F(TableViewTest, AnOffsetInsideAGapBelongsToTheNextCell) {
  UseSampleLayout();
  table->SetDataSource(&source);
  struct Case {
    float offset;
    int first;
  };
  for (const Case c : {Case{125, 1}, Case{115, 0}}) {
    table->SetOffset({0, c.offset});
    EXPECT_EQ(table->GetIndexAtOffset({0, c.offset}), c.first) << c.offset;
    ASSERT_FALSE(table->GetCells().empty());
    // Going back from 125 to 115 brings cell 0 in after the others, and GetCells keeps the order
    // of use, so the smallest index is searched for.
    int lowest = 1000;
    for (int i : Indices()) lowest = std::min(lowest, i);
    EXPECT_EQ(lowest, c.first) << c.offset;
  }
  EXPECT_EQ(table->GetIndexAtOffset({0, 560}), TableViewCell::InvalidIndex);
  EXPECT_FLOAT_EQ(table->GetOffsetAtIndex(99).y, 560);  // past the end: end of the last cell
}

TEST_F(TableViewTest, EmptyNegativeSpacingAndPastTheEndLayouts) {
  source.count = 0;
  UseSampleLayout();
  table->SetContentPadding({.left = 0, .right = 0, .top = 20, .bottom = 7});
  table->SetDataSource(&source);
  EXPECT_FLOAT_EQ(content->size().y, 27);
  EXPECT_TRUE(table->GetCells().empty());

  source.count = 5;
  table->SetSpacing(-15);  // counts as no gap at all
  table->ReloadData();
  // The negative spacing takes nothing off: 20 + 5 * 100 + 7 = 527, with cells 1 and 2 at 120 and
  // 220.
  EXPECT_FLOAT_EQ(content->size().y, 527);
  EXPECT_FLOAT_EQ(CellY(1), -120);
  EXPECT_FLOAT_EQ(CellY(2), -220);

  table->SetOffset({0, 900});  // window starts beyond the last cell: everything is made
  EXPECT_EQ(table->GetCells().size(), 5u);
}

TEST_F(TableViewTest, DraggingScrollsAndNeverGivesACellAnotherIndex) {
  UseSampleLayout();
  table->SetDataSource(&source);
  std::map<int64_t, int> indexOfCell;
  int scrolledNotices = 0;
  table->OnScrolledAsObservable().Subscribe([&](TableView* const&) { ++scrolledNotices; }).AddTo(table);
  // emplace keeps the index first seen for an instance id, so a cell that later carried another
  // index would fail the comparison.
  auto record = [&] {
    for (auto* c : table->GetCells()) {
      auto [it, inserted] = indexOfCell.emplace(c->GetInstanceID(), c->Index());
      EXPECT_EQ(it->second, c->Index()) << "a cell was reused for another index";
    }
  };
  record();
  const engine::Vector2 centre = ui.ScreenCenter(window);
  // 200 stays below 560 - 250 = 310, the furthest offset that keeps the window inside the content,
  // so clamping does not cut the drag.
  ui.DragAt(centre, centre + engine::Vector2{0, 200}, 8);  // finger up: the list moves up
  record();
  EXPECT_GT(scrolledNotices, 0);
  EXPECT_NEAR(table->GetOffset().y, 200, 0.5);
  EXPECT_NE(table->GetCellAtIndex(3), nullptr);
  EXPECT_EQ(table->GetCellAtIndex(0), nullptr);  // 0 ends at 120, the window starts at 200
  ui.DragAt(centre, centre - engine::Vector2{0, 200}, 8);  // and back
  record();
  EXPECT_NE(table->GetCellAtIndex(0), nullptr);
  EXPECT_EQ(source.filled[0], 2);  // made afresh, not revived
  engine::testing::RunFrames(1);
  int alive = 0;
  for (auto& child : content->object().children()) alive += child->IsDestroying() ? 0 : 1;
  EXPECT_EQ(alive, static_cast<int>(table->GetCells().size()));  // retired cells are gone
}

TEST_F(TableViewTest, ReloadAtAPositionRebuildsTheCellsInRangeFromTheNewData) {
  UseSampleLayout();
  table->SetDataSource(&source);
  table->SetOffsetByIndex(3);
  EXPECT_FLOAT_EQ(table->GetOffset().y, 350);
  EXPECT_EQ(Indices(), (std::vector<int>{3, 4}));
  auto* before = table->GetCellAtIndex(3);

  source.count = 10;
  source.height = 50;
  table->ReloadData();
  // Cell i now starts at 20 + 60 * i: cell 5 covers 320 to 370 and holds the kept offset, and cell
  // 9 starts at 560, before the window's end at 600.
  EXPECT_EQ(Indices(), (std::vector<int>{5, 6, 7, 8, 9}));  // 350 lies in cell 5 of the new sizes
  EXPECT_NE(table->GetCellAtIndex(5), before);
  EXPECT_FLOAT_EQ(content->size().y, 500 + 90 + 20);
}

// At offset 350 cell 0 is hidden, not destroyed, so the same pointer comes back at 0. A reload
// keeps cached cells as well and does not fill them again, hence one fill per index to the end.
TEST_F(TableViewTest, TheCacheShowsTheSameCellAgainWithoutFillingItTwice) {
  UseSampleLayout();
  table->SetUseCache(true);
  table->SetDataSource(&source);
  auto* first = table->GetCellAtIndex(0);
  table->SetOffsetByIndex(3);
  EXPECT_EQ(table->GetCellAtIndex(0), nullptr);
  EXPECT_FALSE(first->object().IsActiveSelf());
  table->SetOffset({0, 0});
  EXPECT_EQ(table->GetCellAtIndex(0), first);
  EXPECT_TRUE(first->object().IsActiveSelf());
  table->ReloadData();
  EXPECT_EQ(table->GetCellAtIndex(0), first);
  for (auto& [index, times] : source.filled) EXPECT_EQ(times, 1) << index;
}

TEST_F(TableViewTest, ASecondFingerDoesNotMoveTheListWhileTheFirstDrags) {
  UseSampleLayout();
  table->SetDataSource(&source);
  auto& in = engine::Input::State();
  const engine::Vector2 centre = ui.ScreenCenter(window);
  in.BeginTouch(0, centre);
  engine::testing::RunFrames(1);
  for (int i = 1; i <= 4; ++i) {
    in.MoveTouch(0, centre + engine::Vector2{0, 25.f * i});
    engine::testing::RunFrames(1);
  }
  // The first finger has moved four steps of 25. The second then moves 160 while the first is
  // still down, and the offset must stay at 100.
  const float afterFirst = table->GetOffset().y;
  EXPECT_NEAR(afterFirst, 100, 0.5);
  in.BeginTouch(1, centre + engine::Vector2{50, 0});
  engine::testing::RunFrames(1);
  for (int i = 1; i <= 4; ++i) {
    in.MoveTouch(1, centre + engine::Vector2{50, 40.f * i});
    engine::testing::RunFrames(1);
  }
  EXPECT_NEAR(table->GetOffset().y, afterFirst, 0.5);
  in.EndTouch(1);
  in.EndTouch(0);
  engine::testing::RunFrames(2);
  EXPECT_EQ(scroll->trackingPointerId(), SingleTouchScrollRect::InvalidPointerId);

  ui.fingerId = 1;  // after the first lifts, any finger drags again
  ui.DragAt(centre, centre + engine::Vector2{0, 100}, 4);
  EXPECT_NEAR(table->GetOffset().y, afterFirst + 100, 0.5);
}

// Adding 1 or 10 tells the callbacks apart: a total of 10 means that the second ran once and the
// first, cut off 0.3 seconds into its 0.5, did not run.
TEST_F(TableViewTest, ScrollToRestoresTheMovementModeAndCompletesOnce) {
  UseSampleLayout();
  table->SetDataSource(&source);
  int completed = 0;
  table->ScrollTo(3, 0.5f, [&] { ++completed; });
  EXPECT_EQ(scroll->movementType(), engine::ScrollView::MovementType::Unrestricted);
  engine::testing::AdvanceSeconds(0.3);
  table->ScrollTo(2, 0.5f, [&] { completed += 10; });  // cuts the first short
  engine::testing::AdvanceSeconds(1);
  EXPECT_EQ(completed, 10);
  // The second call began while the mode was Unrestricted, yet Clamped comes back, because the
  // mode found before the first call is the one kept.
  EXPECT_EQ(scroll->movementType(), engine::ScrollView::MovementType::Clamped);
  EXPECT_FLOAT_EQ(table->GetOffset().y, 240);
  EXPECT_NE(table->GetCellAtIndex(2), nullptr);  // reached through the scroll notices
  EXPECT_EQ(table->GetCellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, ScrollToCallsNothingOnceTheViewIsDestroyed) {
  UseSampleLayout();
  table->SetDataSource(&source);
  int completed = 0;
  table->ScrollTo(3, 0.2f, [&] { ++completed; });
  engine::testing::RunFrames(1);
  engine::Destroy(window);
  engine::testing::AdvanceSeconds(1);
  EXPECT_EQ(completed, 0);
}

// The start edge is the right one here, so the right padding comes first and positions run
// negative from a pivot at x = 1: cell 1 lies at -(5 + 120 + 10) = -135.
TEST_F(TableViewTest, AHorizontalListGrowsFromItsStartEdge) {
  table->SetDirection(TableView::Direction::RightToLeft);
  table->SetSpacing(10);
  table->SetContentPadding({.left = 0, .right = 5, .top = 0, .bottom = 0});
  struct Wide : ListSource {
    engine::Vector2 GetCellSize(TableView&, int) override { return {120, 80}; }
  } wide;
  table->SetDataSource(&wide);
  EXPECT_EQ(content->pivot(), (engine::Vector2{1, 0.5f}));
  EXPECT_FALSE(scroll->vertical());
  EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));  // 5..125, 135..255, 265..385 in a 300 wide window
  EXPECT_FLOAT_EQ(Rt(&table->GetCellAtIndex(1)->object()).anchoredPosition().x, -135);
  EXPECT_FLOAT_EQ(content->size().x, 5 + 4 * 10 + 5 * 120);
}

}  // namespace
}  // namespace hv
