/*
 * Changes one component of a transform's pose at a time, and searches its descendants by name. The
 * setters are read, modify, write sequences on either the world or the local value, and the two
 * kinds must not be mixed within one sequence. Angle normalisation is built on the local setters
 * and ConvertAngle. Both searches recurse through the children and return plain pointers into the
 * scene, which do not keep the objects alive.
 */
#include "Core/Records/Extensions/TransformExtension.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

using engine::Transform;
using engine::Vector3;

void TransformExtension::SetPosX(Transform& me, float val) {
  Vector3 p = me.position();
  p.x = val;
  me.SetPosition(p);
}
void TransformExtension::SetPosY(Transform& me, float val) {
  Vector3 p = me.position();
  p.y = val;
  me.SetPosition(p);
}
void TransformExtension::SetPosZ(Transform& me, float val) {
  Vector3 p = me.position();
  p.z = val;
  me.SetPosition(p);
}
void TransformExtension::SetLocalPosX(Transform& me, float val) {
  Vector3 p = me.localPosition();
  p.x = val;
  me.SetLocalPosition(p);
}
void TransformExtension::SetLocalPosY(Transform& me, float val) {
  Vector3 p = me.localPosition();
  p.y = val;
  me.SetLocalPosition(p);
}
void TransformExtension::SetLocalPosZ(Transform& me, float val) {
  Vector3 p = me.localPosition();
  p.z = val;
  me.SetLocalPosition(p);
}
// The current z is read while the argument is built, before the position is replaced.
void TransformExtension::Set2D(Transform& me, float x, float y) { me.SetPosition({x, y, me.position().z}); }
void TransformExtension::SetLocal2D(Transform& me, float x, float y) {
  me.SetLocalPosition({x, y, me.localPosition().z});
}

void TransformExtension::SetAngleX(Transform& me, float val) {
  Vector3 e = me.eulerDegrees();
  e.x = val;
  me.SetEulerDegrees(e);
}
void TransformExtension::SetAngleY(Transform& me, float val) {
  Vector3 e = me.eulerDegrees();
  e.y = val;
  me.SetEulerDegrees(e);
}
void TransformExtension::SetAngleZ(Transform& me, float val) {
  Vector3 e = me.eulerDegrees();
  e.z = val;
  me.SetEulerDegrees(e);
}
void TransformExtension::SetLocalAngleX(Transform& me, float val) {
  Vector3 e = me.localEulerDegrees();
  e.x = val;
  me.SetLocalEulerDegrees(e);
}
void TransformExtension::SetLocalAngleY(Transform& me, float val) {
  Vector3 e = me.localEulerDegrees();
  e.y = val;
  me.SetLocalEulerDegrees(e);
}
void TransformExtension::SetLocalAngleZ(Transform& me, float val) {
  Vector3 e = me.localEulerDegrees();
  e.z = val;
  me.SetLocalEulerDegrees(e);
}

void TransformExtension::ToPositiveAngle(Transform& me) {
  // The angles are read as local ones, so they are written back as local ones: a
  // world setter would turn a local value into a world pose and, under a rotated
  // parent, move the object.
  const Vector3 angles = me.localEulerDegrees();
  // The tests use the angles read at the start, not values reread after each write. Each write
  // shifts one angle by whole turns, so the orientation is the same at every step. Angles of 0 or
  // more are left alone, even above 360.
  if (angles.x < 0) SetLocalAngleX(me, ConvertAngle(angles.x));
  if (angles.y < 0) SetLocalAngleY(me, ConvertAngle(angles.y));
  if (angles.z < 0) SetLocalAngleZ(me, ConvertAngle(angles.z));
}

// Adding one turn first matters because fmod keeps the sign of its first argument: fmod(-90, 360)
// would stay -90, while fmod(270, 360) is 270. Inputs from -360 upwards therefore land in 0..360,
// with 360 itself excluded.
float TransformExtension::ConvertAngle(float val) { return std::fmod(val + 360.f, 360.f); }

Vector3 TransformExtension::EulerAnglesToDirectionVector(const Transform& me, Vector3 baseDirection) {
  return engine::Quaternion::Euler(me.eulerDegrees()) * baseDirection;
}

// Parent rotations are left out, so the result is a direction in the parent's space, not the
// world's.
Vector3 TransformExtension::LocalEulerAnglesToDirectionVector(const Transform& me, Vector3 baseDirection) {
  return engine::Quaternion::Euler(me.localEulerDegrees()) * baseDirection;
}

Vector3 TransformExtension::LocalEulerAnglesToDirectionVector(const Transform& me) {
  return engine::Quaternion::Euler(me.eulerDegrees()) * Vector3::Forward();
}

// All names are tried on the direct children before any recursion, and the same rule applies again
// at each level. A direct child matching the last name therefore beats a grandchild matching the
// first.
Transform* TransformExtension::FindDeepChild(const Transform& me, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (Transform* found = me.Find(name)) return found;
  }
  // The first child's whole subtree is searched before the second child's, so a deep match there
  // wins over a shallow one further on.
  for (int i = 0; i < me.childCount(); ++i) {
    if (Transform* found = FindDeepChild(*me.GetChild(i), names)) return found;
  }
  return nullptr;
}

// Matching is case sensitive. An empty `name` with partialMatch matches every descendant, since an
// empty string is found in any name.
std::vector<Transform*> TransformExtension::FindDeepChildren(const Transform& self, std::string_view name,
                                                             bool partialMatch) {
  std::vector<Transform*> found;
  for (int i = 0; i < self.childCount(); ++i) {
    Transform* child = self.GetChild(i);
    // The subtree's matches are appended before the child itself is tested, which gives the
    // post-order.
    auto below = FindDeepChildren(*child, name, partialMatch);
    found.insert(found.end(), below.begin(), below.end());
    const std::string& childName = child->object().name();
    if (partialMatch ? childName.find(name) != std::string::npos : childName == name) found.push_back(child);
  }
  return found;
}

}  // namespace hv
