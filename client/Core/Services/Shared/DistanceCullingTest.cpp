/*
 * Places box renderers at chosen distances from a camera at the origin and checks when distance
 * culling switches them on or off, by direct calls and by the timer. The last test checks that a
 * billboard turns towards the camera. Creation order matters throughout: the culler takes the
 * camera and the renderer's size once, when it is created.
 */
#include "Core/Services/Shared/DistanceCulling.h"
#include "Core/Services/Widgets/BillBoardView.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Bounds.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using engine::SceneObject;
using engine::Vector3;

// A renderer with fixed local bounds, so that sizes are exact.
struct BoxRenderer : engine::Renderer {
  Vector3 size{1, 1, 1};
  std::optional<engine::Bounds> localBounds() const override { return engine::Bounds(Vector3(), size); }
};

class WorldViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera must exist before any part is made, since a culler looks up the main camera only
    // in OnCreate.
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    camera_ = cam;
  }

  void SetDistancePerSize(float value) { distancePerSize_ = value; }
  // A part of the given longest edge at distance z in front of the camera.
  std::pair<BoxRenderer*, hv::DistanceCulling*> MakePart(float edge, float z) {
    auto* obj = SceneObject::Create("Part");
    obj->transform().SetPosition({0, 0, z});
    auto* r = obj->AddComponent<BoxRenderer>();
    // The y edge is the longest, so the culler's size equals `edge`. It is set before the culler
    // is added, because a later change would not be measured.
    r->size = {edge / 2, edge, edge / 4};
    auto* culling = obj->AddComponent<hv::DistanceCulling>();
    // When no value was set, the component keeps its own default of 0.
    if (distancePerSize_) culling->SetDistancePerSize(*distancePerSize_);
    return {r, culling};
  }
  std::optional<float> distancePerSize_;

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  SceneObject* camera_ = nullptr;
};

TEST_F(WorldViewsTest, CullsFarSmallPartsByTheWorldsDistancePerSize) {
  SetDistancePerSize(10);
  // Size 8 at 10 per unit gives a threshold of 80, so the two parts lie one unit on either side of
  // it.
  auto [near, nearCull] = MakePart(8, 79);
  auto [far, farCull] = MakePart(8, 81);
  EXPECT_FLOAT_EQ(nearCull->Size(), 8.f);
  EXPECT_FLOAT_EQ(nearCull->DistancePerSize(), 10.f);
  nearCull->ForceUpdate();
  farCull->ForceUpdate();
  EXPECT_TRUE(near->enabled());
  EXPECT_FALSE(far->enabled());
}

TEST_F(WorldViewsTest, WithoutAWorldThresholdEverythingBeyondFiftyIsCulled) {
  // The comparison is strict, so exactly 50 stays visible and 50.5 is culled. The large size of
  // 100 does not help, because 100 times 0 is still 0.
  auto [inside, insideCull] = MakePart(100, 50);
  auto [beyond, beyondCull] = MakePart(100, 50.5f);
  EXPECT_FLOAT_EQ(insideCull->DistancePerSize(), 0.f);
  // Every part is evaluated within the first 2 s, then every 2 s.
  engine::testing::AdvanceSeconds(2.1);
  EXPECT_TRUE(inside->enabled());
  EXPECT_FALSE(beyond->enabled());

  beyond->transform().SetPosition({0, 0, 10});
  // One more interval is enough for the timer to see the new distance of 10 and switch the
  // renderer on again.
  engine::testing::AdvanceSeconds(2.1);
  EXPECT_TRUE(beyond->enabled());
}

TEST_F(WorldViewsTest, RendererSwitchedByOthersIsLeftAloneUntilItAgreesAgain) {
  auto [part, culling] = MakePart(1, 100);
  culling->ForceUpdate();
  ASSERT_FALSE(part->enabled());
  part->SetEnabled(true);  // something else shows it
  // The renderer is on while the culler's state still says culled, so the call returns without
  // evaluating and IsCulling() stays true.
  culling->ForceUpdate();
  EXPECT_TRUE(part->enabled());
  EXPECT_TRUE(culling->IsCulling());
  // Switching it off matches the culler's state again, so the next call evaluates, finds distance
  // 5 and shows the part.
  part->SetEnabled(false);
  part->transform().SetPosition({0, 0, 5});
  culling->ForceUpdate();
  EXPECT_TRUE(part->enabled());
}

TEST_F(WorldViewsTest, CullerWithoutARendererDoesNothing) {
  auto* obj = SceneObject::Create("Empty");
  auto* culling = obj->AddComponent<hv::DistanceCulling>();
  // OnCreate returned before it scheduled a timer, and ForceUpdate finds no renderer, so neither
  // the call nor the wait changes anything.
  culling->ForceUpdate();
  engine::testing::AdvanceSeconds(3);
  EXPECT_FALSE(culling->IsCulling());
}

TEST_F(WorldViewsTest, BillboardTurnsAboutTheVerticalOnlyToFaceTheCamera) {
  // The camera is 10 to the side and 50 up. The sign must face along x with no tilt, so the height
  // has to drop out of its direction.
  camera_->transform().SetPosition({10, 50, 0});
  auto* sign = SceneObject::Create("Sign");
  sign->AddComponent<hv::BillBoardView>();
  engine::testing::RunFrames(1);
  const Vector3 forward = sign->transform().forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-4f);
  EXPECT_NEAR(forward.y, 0.f, 1e-4f);
  EXPECT_NEAR(sign->transform().up().y, 1.f, 1e-4f);
}

}  // namespace
