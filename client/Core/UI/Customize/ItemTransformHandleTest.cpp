/*
 * Checks the drag arithmetic by giving the axis handles hand-made rays, with no physics pick,
 * canvas or preview camera in between. Each axis test builds an AxisRig, adds one kind of axis to
 * it, and calls StartInteraction and then Interact, comparing the item's transform with values
 * worked out by hand. The last test takes the other route: it feeds simulated touches to a
 * RotateItemView and runs frames so that the view can read them.
 */
#include "Core/UI/Customize/ItemTransformHandle.h"
#include "Core/UI/Customize/RotateItemView.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hv {
namespace {

using engine::Quaternion;
using engine::Ray;
using engine::Vector3;

// The avatar's pivot, the item under it, and a selector with one axis handle.
struct AxisRig {
  // Declared first so that it exists before the scene objects and outlives them: the destructor's
  // body destroys the objects, and members go after that, in reverse order.
  engine::testing::TestLoop loop;
  engine::SceneObject* pivot = engine::SceneObject::Create("Pivot");
  engine::SceneObject* item = engine::SceneObject::Create("Item", pivot);
  engine::SceneObject* selector = engine::SceneObject::Create("Selector");
  engine::SceneObject* handle = engine::SceneObject::Create("X", selector);
  ~AxisRig() {
    engine::DestroyNow(pivot);
    engine::DestroyNow(selector);
  }
  template <class T>
  T* Axis(ItemAxisBase::AxisType type) {
    auto* axis = handle->AddComponent<T>();
    axis->Setup(nullptr, nullptr, type);
    return axis;
  }
};

// A finger's ray: straight down the camera's forward (+Z) through a point of the z = 0 plane.
Ray Finger(float x, float y) { return Ray({x, y, -5}, {0, 0, 1}); }

// Compares by distance, and a NaN component fails too, since no comparison with NaN holds.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_LT((a - b).magnitude(), tolerance) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                            << b.z;
}

TEST(ItemTransformAxes, APositionDragFollowsTheAvatarsAxisNotTheWorlds) {
  AxisRig rig;
  // Turned a quarter about the vertical, the avatar's right is the world's back (-Z).
  rig.pivot->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  auto* x = rig.Axis<ItemPositionAxis>(ItemAxisBase::AxisType::X);
  // Seen from the side (+X), so that the avatar's right runs across the screen.
  const auto side = [](float z, float y) { return Ray({-5, y, z}, {1, 0, 0}); };
  x->StartInteraction(side(0, 0), &rig.item->transform(), &rig.pivot->transform());
  // The finger also moves 0.2 upwards, across the axis. That part must vanish, leaving just the
  // -0.3 along Z.
  x->Interact(side(-0.3f, 0.2f));
  ExpectNear(rig.item->transform().position(), {0, 0, -0.3f});
}

TEST(ItemTransformAxes, AQuarterTurnOfTheFingerTurnsTheItemAndItsSelectorAQuarter) {
  AxisRig rig;
  auto* z = rig.Axis<ItemRotationAxis>(ItemAxisBase::AxisType::Z);
  z->StartInteraction(Finger(1, 0), &rig.item->transform(), &rig.pivot->transform());
  // From (1, 0) to (0, 1) about the item at the origin: the tangent is +X and the bitangent +Y, so
  // the angle is atan2(1, 0), or 90 degrees.
  z->Interact(Finger(0, 1));
  EXPECT_NEAR(z->AngleDelta(), 90, 1e-3f);
  EXPECT_LT(Quaternion::Angle(rig.item->transform().rotation(), Quaternion::AngleAxis(90, {0, 0, 1})), 0.01f);
  EXPECT_LT(Quaternion::Angle(rig.selector->transform().localRotation(), Quaternion::AngleAxis(90, {0, 0, 1})), 0.01f);

  // A ray along the plane changes nothing.
  z->Interact(Ray({0, 0, -5}, {1, 0, 0}));
  EXPECT_NEAR(z->AngleDelta(), 90, 1e-3f);
}

TEST(ItemTransformAxes, AScaleDragStaysWithinTheLimitsOfTheXComponents) {
  struct Case {
    const char* name;
    ItemAxisBase::AxisType axis;
    float start, to;  // finger positions along the axis
    Vector3 scale;
  } cases[] = {
      {"three times out is capped at twice", ItemAxisBase::AxisType::X, 0.2f, 0.6f, {2, 1, 1}},
      {"onto the centre is held at half", ItemAxisBase::AxisType::X, 0.2f, 0, {0.5f, 1, 1}},
      {"one and a half times", ItemAxisBase::AxisType::X, 0.2f, 0.3f, {1.5f, 1, 1}},
      {"y uses the x limits", ItemAxisBase::AxisType::Y, 0.2f, 0.6f, {1, 2, 1}},
      {"a drag from the origin never divides by zero", ItemAxisBase::AxisType::X, 0, 0.4f, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // A fresh rig for each case, so that a scale left by one drag does not become the start of the
    // next.
    AxisRig rig;
    auto* axis = rig.Axis<ItemScaleAxis>(c.axis);
    // The y and z limits lie above the x limits on purpose: if the Y case read its own component,
    // the ratio of 3 would pass uncapped and the scale would be 3, not 2.
    axis->MinScale = {0.5f, 3, 3};
    axis->MaxScale = {2, 5, 5};
    const auto at = [&](float d) { return c.axis == ItemAxisBase::AxisType::X ? Finger(d, 0) : Finger(0, d); };
    axis->StartInteraction(at(c.start), &rig.item->transform(), &rig.pivot->transform());
    axis->Interact(at(c.to));
    const Vector3 s = rig.item->transform().localScale();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) << c.name;
    ExpectNear(s, c.scale);
  }
}

TEST(ItemTransformAxes, AnAxisTypeOutsideTheThreeIsRefused) {
  AxisRig rig;
  // The cast makes a value the enum does not name; Setup stores it unchecked, and Axis() is where
  // it is refused.
  auto* axis = rig.Axis<ItemPositionAxis>(static_cast<ItemAxisBase::AxisType>(3));
  EXPECT_THROW(axis->Axis(), engine::ArgumentOutOfRangeException);
}

TEST(RotateItemViewTest, ASwipeTurnsTheSampleAndCloseTurnsItBack) {
  engine::testing::TestLoop loop;
  auto* area = engine::SceneObject::Create("Area");
  auto* sample = engine::SceneObject::Create("Sample");
  sample->transform().SetRotation(Quaternion::Euler(0, 30, 0));
  auto* close = engine::SceneObject::Create("Close", area)->AddComponent<engine::Button>();
  auto* rotate = area->AddComponent<RotateItemView>(close, &sample->transform());
  engine::testing::RunFrames(1);
  auto& input = engine::Input::State();

  rotate->OnPointerDown();
  input.BeginTouch(0, {100, 100});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(sample->transform().eulerDegrees().y, 30, 1e-3f) << "the first frame only records the finger";
  input.MoveTouch(0, {110, 100});
  engine::testing::RunFrames(1);
  // Ten pixels to the right are expected to turn the sample by -5 degrees, from 30 to 25.
  EXPECT_NEAR(sample->transform().eulerDegrees().y, 25, 1e-3f);
  input.EndTouch(0);
  rotate->OnPointerUp();
  engine::testing::RunFrames(1);

  close->onClick.Invoke();
  // Closing must restore the 30 degrees the sample had before the swipe, not zero.
  EXPECT_NEAR(sample->transform().eulerDegrees().y, 30, 1e-3f);
  engine::DestroyNow(area);
  engine::DestroyNow(sample);
}

}  // namespace
}  // namespace hv
