/*
 * Runs the two scaler components on a real canvas in a test loop and reads the scaler back after
 * each screen change. Both components work from their per-frame update, so every change of screen
 * is followed by a frame before the check.
 */
#include "Core/Services/Widgets/CanvasScalerMatchScreenOrientation.h"
#include "Core/Services/Widgets/CanvasScalerMatchShortSide.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::CanvasScaler;
using engine::Screen;
using engine::Vector2;

class CanvasScalerMatchTest : public ::testing::Test {
 protected:
  // The match starts at 0.5, a value the short-side component never writes, so a 0 or 1 found
  // later must come from it.
  CanvasScaler* MakeScaler(Vector2 reference) {
    canvas_ = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    auto* scaler = canvas_->AddComponent<CanvasScaler>();
    scaler->SetScaleWithScreenSize(reference, 0.5f);
    return scaler;
  }
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  engine::SceneObject* canvas_ = nullptr;
};

TEST_F(CanvasScalerMatchTest, ReferenceResolutionSwapsInPortrait) {
  auto* scaler = MakeScaler({1920, 1080});
  canvas_->AddComponent<hv::CanvasScalerMatchScreenOrientation>();
  engine::testing::RunFrames(1);
  // No orientation has been set yet: the test screen starts in portrait, so the first frame
  // already swaps the size.
  EXPECT_EQ(scaler->referenceResolution(), Vector2(1080, 1920));
  Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine::testing::RunFrames(1);
  EXPECT_EQ(scaler->referenceResolution(), Vector2(1920, 1080));
  Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
  engine::testing::RunFrames(1);
  // Back in portrait the size is swapped from the authored one again, which shows that repeated
  // turns do not accumulate.
  EXPECT_EQ(scaler->referenceResolution(), Vector2(1080, 1920));
}

TEST_F(CanvasScalerMatchTest, WithoutAScalerBothComponentsStandDown) {
  auto* obj = engine::SceneObject::Create<engine::RectTransform>("Bare");
  auto* orientation = obj->AddComponent<hv::CanvasScalerMatchScreenOrientation>();
  obj->AddComponent<hv::CanvasScalerMatchShortSide>();
  // The second frame checks that updates after the start also cope without a scaler. Only the
  // orientation component disables itself; the other stays enabled and returns early.
  engine::testing::RunFrames(2);
  EXPECT_FALSE(orientation->enabled());
}

TEST_F(CanvasScalerMatchTest, MatchesWidthOnScreensTallerThanTheReference) {
  struct Case {
    int width, height;
    float match;
  };
  // The height to width ratios are 2.22, 1.33 and 1.78 against a reference of 1.78, so the last
  // case is the tie, which goes to the height.
  const Case cases[] = {{1080, 2400, 0.f}, {1536, 2048, 1.f}, {1080, 1920, 1.f}};
  auto* scaler = MakeScaler({1080, 1920});
  canvas_->AddComponent<hv::CanvasScalerMatchShortSide>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Screen::SetSize(c.width, c.height);
    engine::testing::RunFrames(1);
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.match);
  }
}

}  // namespace
