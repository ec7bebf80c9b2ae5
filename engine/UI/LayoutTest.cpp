/*
 * Builds small trees of rectangles under a fixed root, runs the layout and compares the resulting
 * edges and sizes with sums written out by hand. Most checks force a rebuild at once; others run a
 * frame, to show that a change is noticed without a call. Positions are read as insets from the
 * parent's top left corner, so the expected numbers do not depend on pivots or anchors.
 */
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Dereferences without a check, so it is only for objects created with a RectTransform, as the
// ones here are.
RectTransform& Rt(SceneObject* o) { return *RectTransform::Of(o); }

class LayoutTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  SceneObject* root = [] {
    auto* o = SceneObject::Create<RectTransform>("Root");
    RectTransform::Of(o)->SetSizeDelta({1000, 1000});
    return o;
  }();
  SceneObject* Child(SceneObject* parent, Vector2 size, const char* name = "C") {
    auto* o = SceneObject::Create<RectTransform>(name, parent);
    Rt(o).SetSizeDelta(size);
    return o;
  }
  // The child's top edge, measured down from the top of its parent.
  static float TopInset(SceneObject* o) {
    auto& rt = Rt(o);
    // The local position is where the pivot lies, and the rectangle is relative to the pivot, so
    // their sum is the top edge in the parent's space. The object needs a parent rectangle, so the
    // root cannot be passed.
    return rt.parentRect()->rect().yMax() - (rt.localPosition().y + rt.rect().yMax());
  }
  static float LeftInset(SceneObject* o) {
    auto& rt = Rt(o);
    return rt.localPosition().x + rt.rect().xMin() - rt.parentRect()->rect().xMin();
  }
};

TEST_F(LayoutTest, ColumnWithPaddingAndSpacingSizedByItsFitter) {
  auto* content = Child(root, {1000, 0}, "Content");
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->SetPadding({0, 0, 50, 50});
  column->SetSpacing(20);
  column->SetChildAlignment(Alignment::UpperCenter);
  // Without control or forced expansion the items keep their 900 x 100, and the group only
  // positions them.
  column->SetChildControlSize(false, false);
  column->SetChildForceExpand(false, false);
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
  SceneObject* items[3];
  for (auto*& item : items) item = Child(content, {900, 100});
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(content));

  EXPECT_FLOAT_EQ(Rt(content).rect().height, 50 + 3 * 100 + 2 * 20 + 50);
  for (int i = 0; i < 3; ++i) {
    // An item and the gap after it take 120, so the tops are at 50, 170 and 290.
    EXPECT_FLOAT_EQ(TopInset(items[i]), 50 + i * 120.f) << i;
    EXPECT_FLOAT_EQ(LeftInset(items[i]), 50) << i;  // centred: (1000 - 900) / 2
    EXPECT_FLOAT_EQ(Rt(items[i]).rect().width, 900);
  }

  // A child added later is laid out at the end of the frame, without being asked.
  auto* late = Child(content, {900, 100});
  // The group sees in OnLateUpdate that its children have changed and marks itself, and the
  // frame's rebuild also lets the fitter grow the content.
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(TopInset(late), 50 + 3 * 120.f);
  EXPECT_FLOAT_EQ(Rt(content).rect().height, 50 + 4 * 100 + 3 * 20 + 50);
}

TEST_F(LayoutTest, RowSharesExtraSpaceByFlexibleSizeAndShrinksTowardsMinimums) {
  auto* row = Child(root, {300, 50});
  // Expansion is off for width, so spare room is shared by the elements' own flexible sizes alone.
  // It stays on for height, which stretches the cells across the row.
  row->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpand(false, true);
  SceneObject* cells[3];
  for (int i = 0; i < 3; ++i) {
    cells[i] = Child(row, {10, 10});
    auto* e = cells[i]->AddComponent<LayoutElement>();
    e->SetMinWidth(20);
    e->SetPreferredWidth(50);
    e->SetFlexibleWidth(i == 2 ? 2 : 1);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(row));
  // 150 preferred, 150 left over: shared 1 : 1 : 2.
  EXPECT_FLOAT_EQ(Rt(cells[0]).rect().width, 50 + 37.5f);
  // One share is 150 / 4 = 37.5, so the last cell gets two of them, 75, on top of its 50.
  EXPECT_FLOAT_EQ(Rt(cells[2]).rect().width, 50 + 75);
  EXPECT_FLOAT_EQ(LeftInset(cells[2]), 2 * 87.5f);
  EXPECT_FLOAT_EQ(Rt(cells[1]).rect().height, 50);  // stretched across

  Rt(row).SetSizeDelta({105, 50});  // between the minimums (60) and preferred (150)
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(row));
  // 105 lies halfway between 60 and 150, so a cell gets half of the way from 20 to 50, which is
  // 35. The flexible sizes play no part below the preferred total.
  EXPECT_FLOAT_EQ(Rt(cells[0]).rect().width, 20 + 30 * 0.5f);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnsAndIgnoresChildrenThatAskTo) {
  auto* grid = Child(root, {1000, 0});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->SetCellSize({100, 80});
  g->SetSpacing({10, 5});
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  grid->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
  SceneObject* cells[7];
  for (auto*& c : cells) c = Child(grid, {1, 1});
  Child(grid, {1, 1})->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(grid));
  // Seven cells in three columns need three rows, with two gaps between them.
  EXPECT_FLOAT_EQ(Rt(grid).rect().height, 3 * 80 + 2 * 5);
  // Cell 4 is the second in the second row: one cell and one gap from the left, 100 + 10, and from
  // the top, 80 + 5.
  EXPECT_FLOAT_EQ(LeftInset(cells[4]), 110);
  EXPECT_FLOAT_EQ(TopInset(cells[4]), 85);
  // The cell was created 1 wide, so this width comes from the grid.
  EXPECT_FLOAT_EQ(Rt(cells[6]).rect().width, 100);
  EXPECT_THROW(g->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount, 0), std::exception);
}

TEST_F(LayoutTest, FitterGivesALabelItsTextSizeAndWrappedHeight) {
  auto* o = Child(root, {200, 10});
  auto* label = o->AddComponent<Label>();
  label->SetText("WWWW WWWW WWWW");
  auto* fitter = o->AddComponent<ContentSizeFitter>();
  // Only the height is fitted at first, so the width stays 200 and forces the text to wrap.
  fitter->SetVerticalFit(FitMode::PreferredSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(o));
  EXPECT_FLOAT_EQ(Rt(o).rect().height, label->lineCount() * Font::Default()->LineHeight(32));
  EXPECT_GT(label->lineCount(), 1);

  // The new setting marks the layout by itself. Width is fitted first, so the text is back on one
  // line when the height is worked out.
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(Rt(o).rect().width, label->preferredWidth());
  EXPECT_EQ(label->lineCount(), 1);
}

}  // namespace
