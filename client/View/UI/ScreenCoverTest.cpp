/*
 * Checks which buttons count as covering a mark, with one button at a known place and marks
 * inside, across and beside it. The fixture fixes the screen size, and the helper records its
 * canvases for removal after each test.
 */
#include "View/UI/ScreenCover.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RectTransform;
using engine::SceneObject;

// Root canvases made by the current test; TearDown destroys them and empties the list so that no
// pointer outlives its test.
std::vector<SceneObject*> made;

// A root canvas of the screen's size at `order`, with a 100 x 100 button near its lower
// left corner (40..140 x 60..160 on the screen).
engine::Button* CanvasWithButton(int order, engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
  auto* root = SceneObject::Create<RectTransform>("Canvas" + std::to_string(order));
  made.push_back(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(mode);
  canvas->SetSortingOrder(order);
  auto* o = SceneObject::Create<RectTransform>("Button", root);
  RectTransform::Of(o)->SetSizeDelta({100, 100});
  // Offsets run from the screen's centre: 640 - 550 = 90 and 360 - 250 = 110 give the button's
  // centre, and 50 either way gives its edges.
  RectTransform::Of(o)->SetAnchoredPosition({-550, -250});
  return o->AddComponent<engine::Button>();
}

class ScreenCoverTest : public ::testing::Test {
 protected:
  // The button's expected place holds only for this screen size.
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
  }
  void TearDown() override {
    for (auto* o : made) engine::Destroy(o);
    made.clear();
    engine::testing::RunFrames(1);
  }
  engine::testing::TestLoop loop_;
};

TEST_F(ScreenCoverTest, OnlyAShownButtonOfAScreenCanvasDrawnAboveCovers) {
  auto* above = CanvasWithButton(50);
  engine::testing::RunFrames(1);

  struct Case {
    engine::Rect mark;
    int order;
    bool covered;
  };
  // The corner mark spans 130..170 x 150..190 and so shares 130..140 x 150..160 with the button;
  // the one beside it starts at 150, past the right edge at 140.
  const Case cases[] = {
      {{50, 70, 20, 20}, 5, true},     // inside it
      {{130, 150, 40, 40}, 5, true},   // over its corner
      {{150, 70, 40, 40}, 5, false},   // beside it
      {{50, 70, 20, 20}, 50, false},   // the same order draws in hierarchy order
      {{50, 70, 20, 20}, 60, false},   // drawn above the button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mark.x) + "," + std::to_string(c.mark.y) + " at " + std::to_string(c.order));
    EXPECT_EQ(hv::screen_cover::IsCoveredByButtonsAbove(c.mark, c.order), c.covered);
  }
  const engine::Rect mark{50, 70, 20, 20};
  // A faded-out group, a hidden button: nothing covers.
  auto* group = above->object().AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.f);
  EXPECT_FALSE(hv::screen_cover::IsCoveredByButtonsAbove(mark, 5));
  // Restoring the alpha shows that the fade, not the mere presence of a group, uncovered the mark,
  // and gives the hidden-button check a covered state to start from.
  group->SetAlpha(1.f);
  EXPECT_TRUE(hv::screen_cover::IsCoveredByButtonsAbove(mark, 5));
  above->object().SetActive(false);
  EXPECT_FALSE(hv::screen_cover::IsCoveredByButtonsAbove(mark, 5));
}

TEST_F(ScreenCoverTest, AWorldSpaceCanvasCoversNothing) {
  CanvasWithButton(50, engine::RenderMode::WorldSpace);
  engine::testing::RunFrames(1);
  // The same mark and orders are covered on an overlay canvas, so the render mode alone decides
  // here.
  EXPECT_FALSE(hv::screen_cover::IsCoveredByButtonsAbove(engine::Rect{50, 70, 20, 20}, 5));
}

}  // namespace
