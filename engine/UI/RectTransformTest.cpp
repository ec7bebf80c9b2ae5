/*
 * Checks the layout arithmetic of RectTransform against hand-computed numbers, together with the
 * canvas, its scaler and the screen. Most fixture tests hang their objects under a 400 x 300 root
 * with a centred pivot, whose rectangle spans -200 to 200 and -150 to 150, and their expected
 * values start from those edges. The two plain tests at the end make their own loop.
 */
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Dereferences what Of returns, so the object must have been created with a RectTransform.
RectTransform& RtOf(SceneObject* o) { return *RectTransform::Of(o); }

class RectTransformTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  SceneObject* root = SceneObject::Create<RectTransform>("Root");
  void SetUp() override { RtOf(root).SetSizeDelta({400, 300}); }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(RectTransformTest, StretchedChildWithEdgeOffsetsMatchesHandComputedRect) {
  auto& c = RtOf(SceneObject::Create<RectTransform>("C", root));
  c.SetAnchors({0, 0}, {1, 1});
  c.SetOffsetMin({10, 20});
  c.SetOffsetMax({-30, -40});
  ExpectRect(c.rect(), -180, -120, 360, 240);
  // The deltas combine both margins: -30 - 10 = -40 and -40 - 20 = -60. The centred pivot then
  // lies at 10 - 40 * 0.5 = -10 and 20 - 60 * 0.5 = -10.
  EXPECT_EQ(c.sizeDelta(), Vector2(-40, -60));
  EXPECT_EQ(c.anchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(c.localPosition(), Vector3(-10, -10, 0));
  // Edges land 10 in from the left and 40 down from the top of the 400 x 300 parent.
  auto corners = c.GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(-190, -130, 0));
  EXPECT_EQ(corners[2], Vector3(170, 110, 0));
}

TEST_F(RectTransformTest, CornerAnchorAndPivotPlaceTheRectInsideTheCorner) {
  auto& c = RtOf(SceneObject::Create<RectTransform>("C", root));
  c.SetAnchors({1, 1}, {1, 1});
  c.SetPivot({1, 1});
  c.SetAnchoredPosition({-5, -5});
  c.SetSizeDelta({50, 20});
  // The anchor corner is (200, 150); the pivot, here the upper right corner, sits 5 inside it on
  // both axes.
  EXPECT_EQ(c.localPosition(), Vector3(195, 145, 0));
  ExpectRect(c.rect(), -50, -20, 50, 20);
  EXPECT_EQ(c.offsetMin(), Vector2(-55, -25));
  EXPECT_EQ(c.offsetMax(), Vector2(-5, -5));
}

TEST_F(RectTransformTest, ParentResizeMovesAndResizesChildrenAndRaisesDimensionsChanged) {
  auto* mid = SceneObject::Create<RectTransform>("Mid", root);
  auto& m = RtOf(mid);
  m.SetAnchors({0, 0}, {1, 1});
  m.SetSizeDelta({0, 0});
  auto& leaf = RtOf(SceneObject::Create<RectTransform>("Leaf", mid));
  leaf.SetAnchors({0, 0.5f}, {0.5f, 0.5f});
  leaf.SetSizeDelta({0, 10});
  int midChanges = 0, leafChanges = 0;
  m.dimensionsChanged.AddListener([&] { ++midChanges; });
  leaf.dimensionsChanged.AddListener([&] { ++leafChanges; });

  RtOf(root).SetSizeDelta({800, 300});
  // The listeners were added after the setup, so one root change must reach each level exactly
  // once.
  EXPECT_EQ(midChanges, 1);
  EXPECT_EQ(leafChanges, 1);
  EXPECT_FLOAT_EQ(leaf.rect().width, 400);
  // Mid now spans -400 to 400; the leaf covers its left half, so its centre is at -200.
  EXPECT_EQ(leaf.localPosition(), Vector3(-200, 0, 0));
  RtOf(root).SetAnchoredPosition({7, 7});  // moving is not a change of dimensions
  EXPECT_EQ(midChanges, 1);
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAndInsetFromEdge) {
  auto& c = RtOf(SceneObject::Create<RectTransform>("C", root));
  c.SetAnchors({0, 0}, {1, 1});
  c.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(c.sizeDelta().x, -300);
  EXPECT_FLOAT_EQ(c.rect().width, 100);

  auto& d = RtOf(SceneObject::Create<RectTransform>("D", root));
  d.SetPivot({0.5f, 0.5f});
  d.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
  EXPECT_FLOAT_EQ(d.anchorMin().y, 1);
  EXPECT_FLOAT_EQ(d.localPosition().y, 150 - 10 - 20);
  d.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 30);
  EXPECT_FLOAT_EQ(d.localPosition().x, -200 + 5 + 15);
}

TEST_F(RectTransformTest, SettingLocalPositionMovesTheAnchoredPosition) {
  auto& c = RtOf(SceneObject::Create<RectTransform>("C", root));
  c.SetAnchors({0, 0}, {0, 0});
  c.SetLocalPosition({-150, -100, 3});
  // Measured from the lower left anchor at (-200, -150). After the resize below that corner is
  // (-100, -50), and adding 50 gives (-50, 0) with z untouched.
  EXPECT_EQ(c.anchoredPosition(), Vector2(50, 50));
  RtOf(root).SetSizeDelta({200, 100});  // the anchor corner moves, the offset stays
  EXPECT_EQ(c.localPosition(), Vector3(-50, 0, 3));
}

TEST_F(RectTransformTest, ReparentingWithoutWorldPoseKeepsAnchorsSoStretchFillsTheNewParent) {
  auto* loose = SceneObject::Create<RectTransform>("Loose");
  auto& c = RtOf(loose);
  c.SetAnchors({0, 0}, {1, 1});
  c.SetSizeDelta({0, 0});
  // A child read before the move: its parent stays the same, so only the move's
  // update reaches it.
  auto& inner = RtOf(SceneObject::Create<RectTransform>("Inner", loose));
  inner.SetAnchors({0, 0}, {0.5f, 1});
  inner.SetSizeDelta({0, 0});
  // With no parent the reference rectangle is empty, so stretched sizes come to zero.
  ExpectRect(c.rect(), 0, 0, 0, 0);
  ExpectRect(inner.rect(), 0, 0, 0, 0);
  c.SetParent(&RtOf(root), /*worldPositionStays=*/false);
  ExpectRect(c.rect(), -200, -150, 400, 300);
  EXPECT_EQ(c.localPosition(), Vector3(0, 0, 0));
  // The anchors span the left half of the new 400 wide parent, from -200 to 0, so the centre is at
  // -100.
  ExpectRect(inner.rect(), -100, -150, 200, 300);
  EXPECT_EQ(inner.localPosition(), Vector3(-100, 0, 0));
}

TEST_F(RectTransformTest, CanvasFitsTheScreenThroughItsScalerAndConvertsScreenPoints) {
  Screen::SetSize(1080, 1920);
  auto* canvasObj = SceneObject::Create<RectTransform>("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvasObj->AddComponent<CanvasScaler>()->SetScaleWithScreenSize({540, 960}, 0.f);
  // Match 0 goes by width: 1080 / 540 = 2. The canvas rectangle is the screen divided by that
  // factor, 540 x 960 units.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  ExpectRect(RtOf(canvasObj).rect(), -270, -480, 540, 960);

  auto& c = RtOf(SceneObject::Create<RectTransform>("C", canvasObj));
  c.SetSizeDelta({100, 100});
  c.SetAnchoredPosition({50, 0});
  Vector2 local;
  // The canvas centre is at screen (540, 960) and 50 units to the right are 100 pixels, so 640 is
  // the child's centre. Its half width of 50 units also covers 100 pixels, hence the probes at 99
  // and 101.
  ASSERT_TRUE(c.ScreenPointToLocalPoint({640, 960}, nullptr, local));
  EXPECT_EQ(local, Vector2(0, 0));
  EXPECT_TRUE(c.ContainsScreenPoint({640 + 99, 960}));
  EXPECT_FALSE(c.ContainsScreenPoint({640 + 101, 960}));
  EXPECT_EQ(c.LocalPointToScreenPoint({50, 50}), Vector2(740, 1060));

  // A screen change refits at the next frame.
  Screen::SetSize(1080, 2340);
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(RtOf(canvasObj).rect().height, 1170);
}

TEST(CanvasScalerTest, ScaleFactorForEachModeMatchesHandComputedValues) {
  engine::testing::TestLoop loop;
  auto* o = SceneObject::Create<RectTransform>("Canvas");
  auto* s = o->AddComponent<CanvasScaler>();
  s->SetScaleWithScreenSize({1080, 1980}, 0.5f);
  // The width ratio is 1 and the height ratio 2340 / 1980; matching halfway gives their geometric
  // mean.
  EXPECT_NEAR(s->ScaleFor({1080, 2340}, 440), std::sqrt(2340.f / 1980.f), 1e-5);
  s->SetMatchWidthOrHeight(0.f);
  EXPECT_NEAR(s->ScaleFor({540, 2340}, 440), 0.5f, 1e-6);
  s->SetMatchMode(CanvasScaler::MatchMode::Expand);
  // The ratios are 2 for the width and 1 for the height: Expand takes the smaller, Shrink the
  // larger.
  EXPECT_NEAR(s->ScaleFor({2160, 1980}, 440), 1.f, 1e-6);
  s->SetMatchMode(CanvasScaler::MatchMode::Shrink);
  EXPECT_NEAR(s->ScaleFor({2160, 1980}, 440), 2.f, 1e-6);
  s->SetScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
  EXPECT_NEAR(s->ScaleFor({1, 1}, 192), 2.f, 1e-6);
}

TEST(ScreenTest, SafeAreaFollowsTheScreenUntilSetAndBadSizesAreRefused) {
  engine::testing::TestLoop loop;
  Screen::SetSize(1081, 2341);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1081, 2341));
  Screen::SetSafeArea({0, 80, 1081, 2200});
  Screen::SetSize(1200, 2400);
  // An explicit safe area is kept across a size change; ResetSafeArea ties it to the screen again.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 80, 1081, 2200));
  Screen::ResetSafeArea();
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1200, 2400));
  EXPECT_THROW(Screen::SetSize(0, 100), ArgumentException);
}

}  // namespace
