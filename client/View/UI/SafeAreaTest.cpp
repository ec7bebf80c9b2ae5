/*
 * Checks the rectangles that SafeArea and ScreenArea give a small panel under a canvas, and how
 * often they apply them. Each test sets the screen, adds the component, runs frames and then reads
 * the panel's transform or a counter fed by the after-applied callback. The components act only
 * while frames run, so the order of these steps matters.
 */
#include "View/UI/SafeArea.h"
#include "View/UI/ScreenArea.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Screen;
using engine::ScreenOrientation;

// Compares within a thousandth of a unit, since scaling and anchoring leave small float errors.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class SafeAreaTest : public ::testing::Test {
 protected:

  SceneObject* MakeCanvas() {
    auto* root = SceneObject::Create<RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    return root;
  }
  // The 10 x 10 size is a marker: a panel still that size was never fitted.
  SceneObject* MakePanel(SceneObject* parent) {
    auto* panel = SceneObject::Create<RectTransform>("Panel", parent);
    RectTransform::Of(panel)->SetSizeDelta({10, 10});
    return panel;
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

struct NotchCase {
  const char* name;
  int width, height;
  ScreenOrientation orientation;
  Rect safe;
};

// Each case takes 100 pixels off one side of a 1080 x 2340 screen or its rotation, leaving 2240.
// The origin is the lower left corner, so a top notch keeps y at 0 while a bottom one moves it to
// 100.
TEST_F(SafeAreaTest, FitsTheSafeAreaWithANotchOnEachSide) {
  const NotchCase cases[] = {
      {"top", 1080, 2340, ScreenOrientation::Portrait, {0, 0, 1080, 2240}},
      {"bottom", 1080, 2340, ScreenOrientation::PortraitUpsideDown, {0, 100, 1080, 2240}},
      {"left", 2340, 1080, ScreenOrientation::LandscapeLeft, {100, 0, 2240, 1080}},
      {"right", 2340, 1080, ScreenOrientation::LandscapeRight, {0, 0, 2240, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scoped to the loop body, so it is torn down before the next case begins.
    engine::testing::TestLoop loop;
    Screen::SetSize(c.width, c.height);
    Screen::SetOrientation(c.orientation);
    Screen::SetSafeArea(c.safe);
    auto* panel = MakePanel(MakeCanvas());
    panel->AddComponent<hv::SafeArea>();
    engine::testing::RunFrames(1);
    const auto& rt = *RectTransform::Of(panel);
    ExpectRect(rt.WorldRect(), c.safe);
    // With both anchors on one point the size delta is the full size, and the pivot at the corner
    // makes the position that of the lower left corner.
    EXPECT_EQ(rt.anchorMin(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rt.anchorMax(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rt.pivot(), engine::Vector2(0, 0));
    EXPECT_EQ(rt.sizeDelta(), c.safe.size());
  }
}

TEST_F(SafeAreaTest, AppliesTwiceOnItsFirstFrameThenOnEachChangeWithinTheFrame) {
  auto* panel = MakePanel(MakeCanvas());
  auto* safe = panel->AddComponent<hv::SafeArea>();
  int applied = 0;
  safe->SetOnAfterApplied([&] { ++applied; });
  engine::testing::RunFrames(1);
  // One application comes from the start and one from the first update, which finds the safe area
  // different from the default rectangle it remembers.
  EXPECT_EQ(applied, 2);
  engine::testing::RunFrames(2);
  // Two more frames with an unchanged area add nothing.
  EXPECT_EQ(applied, 2);

  // Rotating reports a new size and safe area; the panel follows in that frame.
  Screen::SetSize(1920, 1080);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Screen::SetSafeArea({80, 0, 1840, 1080});
  engine::testing::RunFrames(1);
  // Three screen setters still give a single application, because the area is compared once per
  // update.
  EXPECT_EQ(applied, 3);
  ExpectRect(RectTransform::Of(panel)->WorldRect(), {80, 0, 1840, 1080});
}

TEST_F(SafeAreaTest, ScaledCanvasKeepsTheScreenRectangle) {
  auto* root = MakeCanvas();
  // Matching by width gives a scale of 1080 / 540 = 2, so a safe area of 1080 x 1800 pixels
  // becomes 540 x 900 canvas units while the world rectangle stays in pixels.
  root->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize({540, 960}, 0.f);
  Screen::SetSafeArea({0, 60, 1080, 1800});
  auto* panel = MakePanel(root);
  panel->AddComponent<hv::SafeArea>();
  engine::testing::RunFrames(1);
  ExpectRect(RectTransform::Of(panel)->WorldRect(), {0, 60, 1080, 1800});
  EXPECT_EQ(RectTransform::Of(panel)->sizeDelta(), engine::Vector2(540, 900));
}

TEST_F(SafeAreaTest, WithoutACanvasNothingIsAppliedAndNoCallbackRuns) {
  auto* loose = SceneObject::Create<RectTransform>("Loose");
  auto* panel = MakePanel(loose);
  auto* safe = panel->AddComponent<hv::SafeArea>();
  int applied = 0;
  safe->SetOnAfterApplied([&] { ++applied; });
  Screen::SetSafeArea({0, 0, 1080, 1800});
  engine::testing::RunFrames(2);
  // A direct call is held to the same rule as the frame-driven ones: no canvas, no fit and no
  // callback.
  safe->Apply();
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(RectTransform::Of(panel)->sizeDelta(), engine::Vector2(10, 10));
}

TEST_F(SafeAreaTest, ScreenAreaCoversTheWholeScreenWhateverTheSafeArea) {
  Screen::SetSafeArea({0, 100, 1080, 1700});
  auto* root = MakeCanvas();
  auto* panel = MakePanel(root);
  auto* screen = panel->AddComponent<hv::ScreenArea>();
  int applied = 0;
  screen->SetOnAfterApplied([&] { ++applied; });
  engine::testing::RunFrames(2);
  // Unlike SafeArea, this component does not poll, so two frames still mean one application.
  EXPECT_EQ(applied, 1);
  const auto& rt = *RectTransform::Of(panel);
  ExpectRect(rt.WorldRect(), {0, 0, 1080, 1920});
  // The root covers the screen with its pivot at the centre.
  EXPECT_EQ(rt.anchoredPosition(), engine::Vector2(-540, -960));
}

}  // namespace
