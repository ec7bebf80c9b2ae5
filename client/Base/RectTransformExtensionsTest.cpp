/*
 * Checks presets, screen fitting, point conversion, camera choice and the landscape query against
 * worked-out values. The fitting tests share a canvas of 1080 x 1920 with one child whose pose is
 * deliberately unlike the fitted one. Expected positions count from the parent's centre, while
 * world rectangles are in screen pixels from the bottom left, so most fits are checked in both
 * spaces.
 */
#include "Base/RectTransformExtensions.h"

#include "Base/ScreenUtility.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using hv::AnchorPreset;
using hv::PivotPreset;
using hv::RectTransformExtensions;

// Dereferences without a check, so the object must have been created with a RectTransform.
RectTransform& Rt(SceneObject* o) { return *RectTransform::Of(o); }

// The tolerance absorbs float rounding in the conversions; `what` names the failing value.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Rect& r, Rect expected) {
  EXPECT_NEAR(r.x, expected.x, 1e-3f);
  EXPECT_NEAR(r.y, expected.y, 1e-3f);
  EXPECT_NEAR(r.width, expected.width, 1e-3f);
  EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

TEST(AnchorPresetTest, PresetsSetTheTablesAnchorsAndPivots) {
  engine::testing::TestLoop loop;
  struct AnchorCase {
    AnchorPreset preset;
    Vector2 min, max;
  };
  // A selection with corner, edge and stretch presets. The values are only 0, 0.5 and 1, exact in
  // a float, so the loop can compare for equality.
  const AnchorCase anchors[] = {
      {AnchorPreset::BottomLeft, {0, 0}, {0, 0}},
      {AnchorPreset::MiddleRight, {1, 0.5f}, {1, 0.5f}},
      {AnchorPreset::TopCenter, {0.5f, 1}, {0.5f, 1}},
      {AnchorPreset::HorizontalStretchMiddle, {0, 0.5f}, {1, 0.5f}},
      {AnchorPreset::HorizontalStretchTop, {0, 1}, {1, 1}},
      {AnchorPreset::VerticalStretchCenter, {0.5f, 0}, {0.5f, 1}},
      {AnchorPreset::VerticalStretchRight, {1, 0}, {1, 1}},
      {AnchorPreset::StretchAll, {0, 0}, {1, 1}},
  };
  auto& rt = Rt(SceneObject::Create<RectTransform>("Panel"));
  for (const auto& c : anchors) {
    RectTransformExtensions::SetAnchors(rt, c.preset);
    EXPECT_EQ(rt.anchorMin(), c.min) << static_cast<int>(c.preset);
    EXPECT_EQ(rt.anchorMax(), c.max) << static_cast<int>(c.preset);
  }
  struct PivotCase {
    PivotPreset preset;
    Vector2 pivot;
  };
  const PivotCase pivots[] = {{PivotPreset::BottomLeft, {0, 0}},  {PivotPreset::BottomRight, {1, 0}},
                              {PivotPreset::MiddleLeft, {0, 0.5f}}, {PivotPreset::MiddleCenter, {0.5f, 0.5f}},
                              {PivotPreset::TopCenter, {0.5f, 1}}, {PivotPreset::TopRight, {1, 1}}};
  for (const auto& c : pivots) {
    RectTransformExtensions::SetPivot(rt, c.preset);
    EXPECT_EQ(rt.pivot(), c.pivot) << static_cast<int>(c.preset);
  }
}

// Gives each test a fresh canvas and child; the raw pointers are borrowed from the scene and not
// deleted here.
class ScreenFittingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1080, 1920);
    root = SceneObject::Create<RectTransform>("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    // Has to follow SetSize, since the canvas takes its extent from the screen; a test that
    // changes the size calls it again.
    canvas->Fit();
    child = &Rt(SceneObject::Create<RectTransform>("Child", root));
    // Some pose of its own, which fitting must reset.
    child->SetAnchors({0, 0}, {1, 1});
    child->SetPivot({0.5f, 1});
    child->SetLocalScale({2, 2, 2});
  }
  // Comes before the scene pointers because SetUp creates the objects while the loop exists.
  engine::testing::TestLoop loop;
  SceneObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
  RectTransform* child = nullptr;
};

TEST_F(ScreenFittingTest, TheScreenAreaCoversTheWholeScreenAndTheSafeAreaOnlyTheSafePart) {
  // The negative positions below hold because the root's local origin is its centre.
  ASSERT_EQ(Rt(root).pivot(), Vector2(0.5f, 0.5f));
  RectTransformExtensions::ApplyScreenArea(*child, *canvas);
  EXPECT_EQ(child->anchorMin(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(child->anchorMax(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(child->pivot(), Vector2(0, 0));
  EXPECT_EQ(child->localScale(), engine::Vector3(1, 1, 1));
  ExpectNear(child->sizeDelta(), {1080, 1920}, "size");
  // The lower left pixel (0, 0) minus the centre (540, 960).
  ExpectNear(child->anchoredPosition(), {-540, -960}, "position");
  ExpectRect(child->WorldRect(), Rect(0, 0, 1080, 1920));

  RectTransformExtensions::ApplySafeArea(*child, *canvas);
  ExpectNear(child->sizeDelta(), {1080, 1920}, "a screen without cut-outs fits the same");
  ExpectNear(child->anchoredPosition(), {-540, -960}, "a screen without cut-outs fits the same");

  // A notch of 120 pixels at the top and a bar of 60 at the bottom.
  engine::Screen::SetSafeArea(Rect(0, 60, 1080, 1740));
  RectTransformExtensions::ApplySafeArea(*child, *canvas);
  ExpectNear(child->sizeDelta(), {1080, 1740}, "safe size");
  // The lower edge at pixel 60 becomes 60 - 960 = -900; the height is 1920 - 120 - 60 = 1740.
  ExpectNear(child->anchoredPosition(), {-540, -900}, "safe position");
  ExpectRect(child->WorldRect(), Rect(0, 60, 1080, 1740));
}

// Shows that the fit uses the direct parent's space and not the canvas's: the same screen
// rectangle would have another position under the root.
TEST_F(ScreenFittingTest, ARectangleIsFittedInTheSpaceOfAMovedParent) {
  auto& panel = Rt(SceneObject::Create<RectTransform>("Panel", root));
  panel.SetSizeDelta({500, 500});
  panel.SetAnchoredPosition({100, 200});  // its centre is at screen (640, 1160)
  auto& inner = Rt(SceneObject::Create<RectTransform>("Inner", &panel.object()));

  RectTransformExtensions::ApplyRect(inner, *canvas, Rect(600, 1000, 200, 100));
  ExpectNear(inner.sizeDelta(), {200, 100}, "size");
  // 600 - 640 = -40 and 1000 - 1160 = -160, measured from the panel's centre.
  ExpectNear(inner.anchoredPosition(), {-40, -160}, "the lower corner in the panel's space");
  // Back in screen pixels the rectangle must be the one that was asked for, wherever the panel
  // sits.
  ExpectRect(inner.WorldRect(), Rect(600, 1000, 200, 100));
}

// Odd sizes expose the rounding: the middle is taken as pixel 540 while the canvas centre is
// 540.5, hence the -0.5. The full edges aren't halved, so the top is 2341 - 1170.5 = 1170.5.
TEST_F(ScreenFittingTest, NamedScreenPointsUseWholePixelHalvesInTheParentsSpace) {
  engine::Screen::SetSize(1081, 2341);
  canvas->Fit();  // centre now at (540.5, 1170.5)
  struct Case {
    // The five named conversions share this signature, so one loop can run them through a function
    // pointer.
    Vector2 (*convert)(const RectTransform&, const engine::Canvas&);
    Vector2 expected;
    const char* name;
  };
  const Case cases[] = {
      {&RectTransformExtensions::GetLocalPointScreenMiddleCenter, {-0.5f, -0.5f}, "middle centre (540, 1170)"},
      {&RectTransformExtensions::GetLocalPointScreenTopCenter, {-0.5f, 1170.5f}, "top centre (540, 2341)"},
      {&RectTransformExtensions::GetLocalPointScreenBottomCenter, {-0.5f, -1170.5f}, "bottom centre (540, 0)"},
      {&RectTransformExtensions::GetLocalPointScreenMiddleLeft, {-540.5f, -0.5f}, "middle left (0, 1170)"},
      {&RectTransformExtensions::GetLocalPointScreenMiddleRight, {540.5f, -0.5f}, "middle right (1081, 1170)"},
  };
  // The child still has the stretched anchors and scale 2 from SetUp; they don't matter, as the
  // points are in its parent's space.
  for (const auto& c : cases) ExpectNear(c.convert(*child, *canvas), c.expected, c.name);
}

TEST_F(ScreenFittingTest, OnlyCanvasesOutsideOverlayModeUseTheirCamera) {
  auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  // Assigned before the first check, so the null in overlay mode comes from the mode and not from
  // a missing camera. The first check also relies on a new canvas starting in overlay mode.
  canvas->SetWorldCamera(camera);
  EXPECT_EQ(RectTransformExtensions::GetCameraByRenderMode(*canvas), nullptr);
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(RectTransformExtensions::GetCameraByRenderMode(*canvas), camera);
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  EXPECT_EQ(RectTransformExtensions::GetCameraByRenderMode(*canvas), camera);
}

// AutoRotation counts as not landscape, since it names no particular side.
TEST(ScreenUtilityTest, OnlyTheTwoLandscapeOrientationsAreLandscape) {
  engine::testing::TestLoop loop;
  using engine::ScreenOrientation;
  const std::pair<ScreenOrientation, bool> cases[] = {
      {ScreenOrientation::Portrait, false},     {ScreenOrientation::PortraitUpsideDown, false},
      {ScreenOrientation::LandscapeLeft, true}, {ScreenOrientation::LandscapeRight, true},
      {ScreenOrientation::AutoRotation, false},
  };
  for (const auto& [orientation, landscape] : cases) {
    engine::Screen::SetOrientation(orientation);
    // Prints the orientation's number, because the loop would otherwise not show which case
    // failed.
    EXPECT_EQ(hv::ScreenUtility::GetScreenOrientationIsLandscape(), landscape) << static_cast<int>(orientation);
  }
}

}  // namespace
