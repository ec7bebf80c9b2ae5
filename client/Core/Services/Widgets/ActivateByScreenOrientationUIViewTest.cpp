/*
 * Checks two components that switch objects on and off: one by screen orientation, the other by
 * the state of a target object. The orientation view polls, so its test runs a frame after each
 * change; the constraint is driven by events, so after its first frame its test expects results at
 * once.
 */
#include "Core/Services/Widgets/ActivateByScreenOrientationUIView.h"
#include "Core/Services/Widgets/ActiveConstraint.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

class VisibilityTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(VisibilityTest, OrientationViewShowsThePortraitOrTheLandscapeList) {
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  auto* portrait = SceneObject::Create("Portrait");
  auto* landscape = SceneObject::Create("Landscape");
  // Both objects begin in the state opposite to the expected one, so the view has to switch each
  // of them.
  landscape->SetActive(false);
  auto* view = SceneObject::Create("View")->AddComponent<hv::ActivateByScreenOrientationUIView>();
  view->SetPortraitObjects({portrait});
  view->SetLandscapeObjects({landscape});
  // One frame covers the start, which applies the portrait default, and the update that moves on
  // to landscape.
  engine::testing::RunFrames(1);
  EXPECT_EQ(view->CurrentOrientation(), hv::ScreenOrientationType::Landscape);
  EXPECT_FALSE(portrait->IsActiveSelf());
  EXPECT_TRUE(landscape->IsActiveSelf());

  engine::Screen::SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(portrait->IsActiveSelf());
  EXPECT_FALSE(landscape->IsActiveSelf());
}

TEST_F(VisibilityTest, ActiveConstraintFollowsItsTargetFromItsFirstFrame) {
  auto* target = SceneObject::Create("Target");
  // The target is off before the constraint starts, so the follower must copy a state for which no
  // change event will come.
  target->SetActive(false);
  auto* follower = SceneObject::Create("Follower");
  follower->AddComponent<hv::ActiveConstraint>()->SetTarget(target);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(follower->IsActiveSelf());

  target->SetActive(true);
  // No frame is run here: the target's activation reaches the follower through the subscription,
  // even though the follower itself is inactive.
  EXPECT_TRUE(follower->IsActiveSelf());
  target->SetActive(false);
  EXPECT_FALSE(follower->IsActiveSelf());

  // Activity in the hierarchy counts: a parent switched off hides the target too.
  auto* parent = SceneObject::Create("Parent");
  target->transform().SetParent(&parent->transform());
  target->SetActive(true);
  EXPECT_TRUE(follower->IsActiveSelf());
  parent->SetActive(false);
  EXPECT_FALSE(follower->IsActiveSelf());
}

}  // namespace
