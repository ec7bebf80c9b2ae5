/*
 * Checks the orbit camera by calling its setters and controls, running a counted number of frames
 * and comparing position, angles, distance and leftover forces with numbers worked out by hand.
 * The fixture puts an OrbitCamera beside an engine camera at (5, 5, 5), and the tests start from
 * the defaults: distance 10, elevation 10, azimuth 0. Frame counts matter, because coasting
 * multiplies a force by 0.92 once per frame.
 */
#include "View/Cameras/OrbitCamera.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::testing::RunFrames;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* obj = engine::SceneObject::Create("Camera");
    obj->AddComponent<engine::Camera>();
    obj->transform().SetPosition({5, 5, 5});
    orbit_ = obj->AddComponent<hv::OrbitCamera>();
  }

  // Members are built in this order before SetUp runs and destroyed in reverse, so the loop exists
  // before the service scope and outlives it.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  hv::OrbitCamera* orbit_ = nullptr;
};

TEST_F(OrbitCameraTest, StaysWhereTheScenePutItUntilMarkedThenLooksAtTheOrigin) {
  // Distance 10 around the zero origin would put the camera elsewhere, so an unchanged (5, 5, 5)
  // shows that frames alone do not place it.
  RunFrames(2);
  ExpectNear(orbit_->transform().position(), {5, 5, 5});
  EXPECT_EQ(orbit_->Camera(), orbit_->GetComponent<engine::Camera>());

  orbit_->SetOrigin({1, 2, 3});
  orbit_->SetDegrees({30, 90});
  RunFrames(1);
  // (0, 0, -10) turned 30 degrees up, then 90 degrees about y.
  ExpectNear(orbit_->transform().position(), {1 - 8.6603f, 2 + 5, 3});
  // The direction back to the origin: (8.6603, -5, 0) divided by the distance 10.
  ExpectNear(orbit_->transform().forward(), {0.86603f, -0.5f, 0});
  EXPECT_FALSE(orbit_->IsDirty());
}

TEST_F(OrbitCameraTest, SettersAndControlsClampDistanceAndElevationButNotAzimuth) {
  orbit_->SetDistance(5000);
  EXPECT_FLOAT_EQ(orbit_->Distance(), 1000.f);
  orbit_->SetDistance(0);
  EXPECT_FLOAT_EQ(orbit_->Distance(), 1.f);
  // 1 - 5 = -4 is clamped back to the minimum.
  orbit_->DollyBy(-5);
  EXPECT_FLOAT_EQ(orbit_->Distance(), 1.f);

  orbit_->OrbitBy({100, 0});
  EXPECT_FLOAT_EQ(orbit_->Degrees().x, 89.9f);
  orbit_->SetDegrees({-120, 350});
  orbit_->OrbitBy({0, 30});
  EXPECT_FLOAT_EQ(orbit_->Degrees().x, -89.9f);
  EXPECT_FLOAT_EQ(orbit_->Degrees().y, 380.f);
}

TEST_F(OrbitCameraTest, OrbitInertiaDecaysPerFrameAndStopsUnderItsThreshold) {
  RunFrames(1);
  orbit_->OrbitBy({3, 0});
  EXPECT_EQ(orbit_->OrbitForce(), Vector2(0, 0));
  RunFrames(3);
  EXPECT_FLOAT_EQ(orbit_->Degrees().x, 13.f);

  // The call turns 10 degrees at once; the next frame adds 10 x 0.92 = 9.2, the one after 9.2 x
  // 0.92 = 8.464.
  orbit_->OrbitBy({0, 10});
  RunFrames(1);
  EXPECT_FLOAT_EQ(orbit_->Degrees().y, 19.2f);
  RunFrames(1);
  EXPECT_NEAR(orbit_->Degrees().y, 19.2f + 8.464f, 1e-4f);
  // 10 x 0.92^67 = 0.0375 still turns; 10 x 0.92^68 = 0.0345 is under 0.036.
  RunFrames(65);
  EXPECT_GT(orbit_->OrbitForce().y, 0.036f);
  RunFrames(1);
  EXPECT_EQ(orbit_->OrbitForce(), Vector2(0, 0));
}

TEST_F(OrbitCameraTest, DollyInertiaNeedsMoreThanAHundredthOfTheRange) {
  RunFrames(1);
  // The range is 1000 - 1 = 999, so 9.99 is exactly a hundredth of it and leaves no force.
  orbit_->DollyBy(9.99f);
  EXPECT_FLOAT_EQ(orbit_->DollyForce(), 0.f);
  orbit_->SetDistance(10);
  orbit_->DollyBy(10);
  RunFrames(1);
  EXPECT_FLOAT_EQ(orbit_->Distance(), 29.2f);
  // 10 x 0.92^55 = 0.102 still moves; 10 x 0.92^56 = 0.094 is under 0.0999.
  RunFrames(54);
  EXPECT_GT(orbit_->DollyForce(), 0.0999f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(orbit_->DollyForce(), 0.f);
}

TEST_F(OrbitCameraTest, PanMovesAndCoastsAlongTheCameraAxesUntilAnotherControlStopsIt) {
  orbit_->SetDegrees({0, 180});
  RunFrames(1);  // placed, facing -z: its right axis is -x
  orbit_->TranslateBy({2, 3});
  ExpectNear(orbit_->Origin(), {-2, 3, 0});
  RunFrames(1);
  ExpectNear(orbit_->Origin(), {-2 - 1.84f, 3 + 2.76f, 0});

  // The dolly replaces the pan's force with its own. 10 + 20 = 30 is reached at once, so a
  // distance above 30 proves that the dolly coasts while the origin rests.
  orbit_->DollyBy(20);
  EXPECT_EQ(orbit_->MoveForce(), Vector3(0, 0, 0));
  const Vector3 origin = orbit_->Origin();
  RunFrames(3);
  ExpectNear(orbit_->Origin(), origin);
  EXPECT_GT(orbit_->Distance(), 30.f);
}

TEST_F(OrbitCameraTest, WithoutInertiaControlsActOnceAndNothingCarriesOn) {
  orbit_->inertia = false;
  RunFrames(1);
  orbit_->OrbitBy({10, 10});
  orbit_->TranslateBy({5, 0});
  orbit_->DollyBy(50);
  const Vector3 origin = orbit_->Origin();
  // Five frames would show any carry-on: 10 + 10 degrees and 10 + 50 distance must stay exactly
  // there.
  RunFrames(5);
  EXPECT_EQ(orbit_->Degrees(), Vector2(20, 10));
  ExpectNear(orbit_->Origin(), origin);
  EXPECT_FLOAT_EQ(orbit_->Distance(), 60.f);
}

}  // namespace
