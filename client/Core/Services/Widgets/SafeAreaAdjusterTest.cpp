/*
 * Checks which anchors move to the safe area and in which frame a rotation takes effect. The
 * fixture builds a panel under a canvas with uneven anchors and offsets, so an edge that moves by
 * mistake shows up. Each test sets the screen first and then adds the adjuster, which records the
 * panel's values as it is created.
 */
#include "Core/Services/Widgets/SafeAreaAdjuster.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

class SafeAreaAdjusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = engine::SceneObject::Create<RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    panel_ = engine::SceneObject::Create<RectTransform>("Panel", root);
    rt_ = RectTransform::Of(panel_);
    rt_->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    rt_->SetOffsetMin({5, 6});
    rt_->SetOffsetMax({-7, -8});
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  engine::SceneObject* panel_ = nullptr;
  RectTransform* rt_ = nullptr;
};

TEST_F(SafeAreaAdjusterTest, OnlyTheChosenEdgesMoveToTheSafeArea) {
  Screen::SetSize(1080, 2400);
  // The top 100 pixels are cut off, and only the top edge is switched on, so the other three
  // anchors must keep their authored values.
  Screen::SetSafeArea({0, 0, 1080, 2300});
  panel_->AddComponent<hv::SafeAreaAdjuster>()->SetTop(true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(rt_->anchorMin(), Vector2(0.1f, 0.2f));
  EXPECT_FLOAT_EQ(rt_->anchorMax().x, 0.9f);
  EXPECT_FLOAT_EQ(rt_->anchorMax().y, 2300.f / 2400.f);
  EXPECT_EQ(rt_->offsetMin(), Vector2(5, 6));
  EXPECT_EQ(rt_->offsetMax(), Vector2(-7, -8));
}

TEST_F(SafeAreaAdjusterTest, RotationMovesThePanelOneFrameAfterItIsSeen) {
  // The expected 1820/1920 rests on a screen that is 1920 high at the start.
  Screen::SetSafeArea({0, 0, 1080, 1820});
  auto* adjuster = panel_->AddComponent<hv::SafeAreaAdjuster>();
  adjuster->SetLeft(true);
  adjuster->SetRight(true);
  adjuster->SetTop(true);
  adjuster->SetBottom(true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(rt_->anchorMin(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(rt_->anchorMax().y, 1820.f / 1920.f);

  Screen::SetSize(1920, 1080);
  Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  Screen::SetSafeArea({0, 0, 1820, 1080});
  // This frame's update sees the landscape orientation and just notes the next frame, so the
  // portrait anchor must still be there.
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(rt_->anchorMax().y, 1820.f / 1920.f);  // seen, not yet applied
  // Now the noted frame is reached: the right anchor becomes 1820/1920 and the top one 1080/1080.
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(rt_->anchorMax().x, 1820.f / 1920.f);
  EXPECT_FLOAT_EQ(rt_->anchorMax().y, 1.f);
  EXPECT_EQ(rt_->offsetMin(), Vector2(5, 6));
}

}  // namespace
