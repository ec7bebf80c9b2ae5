/*
 * Checks the transform helpers on small scenes, and the vector and ray helpers on hand-computed
 * values. The fixture builds a child under a moved and rotated parent, so world and local values
 * differ and a helper using the wrong space gives a visibly wrong number. The search tests ignore
 * that pair and build their own trees, where the order of creation is the order of the children.
 */
#include "Core/Records/Extensions/TransformExtension.h"

#include "Core/Records/Extensions/MathUtility.h"
#include "Core/Records/Extensions/Vector3Extensions.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using hv::TransformExtension;

// Values that pass through rotations pick up float rounding, so components are compared within a
// tolerance.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::vector<std::string> Names(const std::vector<Transform*>& found) {
  std::vector<std::string> names;
  for (auto* t : found) names.push_back(t->object().name());
  return names;
}

// The quarter turn takes a local (x, y, z) to (z, y, -x), which the expected world values below
// build on.
class TransformExtensionTest : public ::testing::Test {
 protected:
  // A parent moved to (1, 2, 3) and turned a quarter about Y, with one child.
  void SetUp() override {
    parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerDegrees({0, 90, 0});
    child = SceneObject::Create("Child", parent);
    child->transform().SetLocalPosition({4, 5, 6});
  }
  engine::testing::TestLoop loop;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
};

// 725 shows that more than one surplus turn is removed: 725 + 360 = 1085, and 1085 - 3 × 360 = 5.
// At -400 the sum is still negative, -40, and so is the remainder.
TEST_F(TransformExtensionTest, ConvertAngleKeepsTheSignOfTheDividend) {
  const std::pair<float, float> cases[] = {{-90, 270}, {30, 30}, {360, 0}, {-400, -40}, {0, 0}, {725, 5}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(TransformExtension::ConvertAngle(in), out) << in;
}

// The steps build on each other: each expectation includes what the earlier setters left behind,
// so they cannot be reordered on their own.
TEST_F(TransformExtensionTest, AxisSettersReplaceOneComponentAndKeepTheOthers) {
  Transform& t = child->transform();
  const Vector3 world = t.position();  // (1 + 6, 2 + 5, 3 - 4) under the quarter turn
  ExpectNear(world, {7, 7, -1});

  TransformExtension::SetPosX(t, 10);
  ExpectNear(t.position(), {10, 7, -1});
  TransformExtension::SetPosZ(t, 0);
  ExpectNear(t.position(), {10, 7, 0});
  TransformExtension::Set2D(t, engine::Vector2(-1, -2));
  ExpectNear(t.position(), {-1, -2, 0});

  TransformExtension::SetLocalPosY(t, 9);
  EXPECT_FLOAT_EQ(t.localPosition().y, 9);
  TransformExtension::SetLocal2D(t, 1, 1);
  ExpectNear(t.localPosition(), {1, 1, t.localPosition().z});

  // With no tilt on either object the turns about Y simply add up, so a world angle of 180 under
  // the parent's 90 leaves 90 as the local one.
  TransformExtension::SetAngleY(t, 180);  // world: the parent's 90 plus a local 90
  ExpectNear(t.eulerDegrees(), {0, 180, 0});
  ExpectNear(t.localEulerDegrees(), {0, 90, 0});
  TransformExtension::SetLocalAngleX(t, 30);
  ExpectNear(t.localEulerDegrees(), {30, 90, 0});
  TransformExtension::SetLocalAngleZ(t, 45);
  ExpectNear(t.localEulerDegrees(), {30, 90, 45});
}

// Both rotations are recorded before the call. The world one would expose a write through the
// world setters, because the parent's turn would then be counted wrongly.
TEST_F(TransformExtensionTest, ToPositiveAngleKeepsTheLocalPoseUnderARotatedParent) {
  Transform& t = child->transform();
  t.SetLocalEulerDegrees({-30, -45, -60});
  const Quaternion local = t.localRotation();
  const Quaternion world = t.rotation();
  TransformExtension::ToPositiveAngle(t);
  EXPECT_EQ(t.localRotation(), local);
  EXPECT_EQ(t.rotation(), world);
  const Vector3 angles = t.localEulerDegrees();
  for (float a : {angles.x, angles.y, angles.z}) {
    EXPECT_GE(a, 0.f);
    EXPECT_LT(a, 360.f);
  }
  // One full turn added to each: -30, -45 and -60 become 330, 315 and 300.
  ExpectNear(angles, {330, 315, 300});
}

TEST_F(TransformExtensionTest, DirectionsFromWorldAndLocalAngles) {
  Transform& t = child->transform();
  // The parent's 90 plus this 90 make 180 in the world, so forward (0, 0, 1) becomes (0, 0, -1) by
  // world angles and (1, 0, 0) by local ones. Up lies on the axis of the turn and stays as it is.
  t.SetLocalEulerDegrees({0, 90, 0});  // world: half a turn
  ExpectNear(TransformExtension::EulerAnglesToDirectionVector(t, Vector3::Forward()), {0, 0, -1});
  ExpectNear(TransformExtension::LocalEulerAnglesToDirectionVector(t, Vector3::Forward()), {1, 0, 0});
  ExpectNear(TransformExtension::LocalEulerAnglesToDirectionVector(t, Vector3::Up()), {0, 1, 0});
  // The one-argument form turns forward by the world angles.
  ExpectNear(TransformExtension::LocalEulerAnglesToDirectionVector(t), {0, 0, -1});
}

// In the first search "A" comes first in the list but sits below X, while "B" is a direct child of
// the root, so B is returned.
TEST_F(TransformExtensionTest, FindDeepChildPrefersDirectChildrenThenEarlierSubtrees) {
  auto* root = SceneObject::Create("Root");
  auto* x = SceneObject::Create("X", root);
  SceneObject::Create("A", x);
  auto* b = SceneObject::Create("B", root);
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), {"A", "B"}), &b->transform());

  auto* p = SceneObject::Create("P", root);
  // The innermost call runs first, which makes the chain P, PP, Q, T.
  auto* deep = SceneObject::Create("T", SceneObject::Create("Q", SceneObject::Create("PP", p)));
  auto* r = SceneObject::Create("R", root);
  SceneObject::Create("T", r);
  // Root's children are X, B, P, R: the match three levels down in P beats R's child.
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), {"T"}), &deep->transform());
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), {"missing"}), nullptr);
}

// The walk goes down Body first: the Arm under LeftArm, LeftArm, RightArm, then Body, which does
// not match, and last the root's own Arm. Exact matching drops the two longer names and keeps that
// order.
TEST_F(TransformExtensionTest, FindDeepChildrenListsMatchesInPostOrder) {
  auto* root = SceneObject::Create("Arm");  // the start itself never counts
  auto* body = SceneObject::Create("Body", root);
  auto* left = SceneObject::Create("LeftArm", body);
  SceneObject::Create("Arm", left);
  SceneObject::Create("RightArm", body);
  SceneObject::Create("Arm", root);

  EXPECT_EQ(Names(TransformExtension::FindDeepChildren(root->transform(), "Arm", true)),
            (std::vector<std::string>{"Arm", "LeftArm", "RightArm", "Arm"}));
  EXPECT_EQ(Names(TransformExtension::FindDeepChildren(root->transform(), "Arm", false)),
            (std::vector<std::string>{"Arm", "Arm"}));
  // The lower-case name finds nothing, as the comparison respects case.
  EXPECT_TRUE(TransformExtension::FindDeepChildren(root->transform(), "arm", false).empty());
}

TEST(Vector3ExtensionsTest, InverseLeavesZeroComponentsAtZero) {
  ExpectNear(hv::Vector3Extensions::Inverse({2, 0, -4}), {0.5f, 0, -0.25f});
}

// The result is a distance along the first ray from its origin, not a point. On the x axis it
// equals the x coordinate, so a line standing at x = 5 gives 5 and one at x = -3 gives -3.
// Parallel rays have no single closest point and yield 0, whether they run the same way or
// opposite ways.
TEST(MathUtilityTest, ClosestPointOnRayAgainstHandComputedCases) {
  using engine::Ray;
  using hv::MathUtility;
  EXPECT_FLOAT_EQ(MathUtility::GetClosestPointOnRay(Ray({0, 0, 0}, {1, 0, 0}), Ray({5, 1, 0}, {0, 1, 0})), 5);
  EXPECT_FLOAT_EQ(MathUtility::GetClosestPointOnRay(Ray({0, 0, 0}, {1, 0, 0}), Ray({-3, 0, 1}, {0, 1, 0})), -3)
      << "behind the origin, not clamped";
  EXPECT_EQ(MathUtility::GetClosestPointOnRay(Ray({0, 0, 0}, {0, 0, 1}), Ray({1, 2, 3}, {0, 0, 1})), 0);
  EXPECT_EQ(MathUtility::GetClosestPointOnRay(Ray({0, 0, 0}, {0, 0, 1}), Ray({1, 2, 3}, {0, 0, -1})), 0);
  // Skew lines: x axis and a line through (2, 0, 1) along (0, 1, 1)/√2 meet closest at x = 2.
  EXPECT_NEAR(MathUtility::GetClosestPointOnRay(Ray({0, 0, 0}, {1, 0, 0}), Ray({2, 0, 1}, {0, 1, 1})), 2, 1e-5f);
}

}  // namespace
