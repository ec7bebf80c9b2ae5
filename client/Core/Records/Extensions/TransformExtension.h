#pragma once
// TransformExtension: per-axis setters of a transform's position and angles, angle
// normalisation, Euler angles as directions, and searches of descendants by name.

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace hv {

class TransformExtension {
 public:
  // Each setter reads the current value, replaces one component and writes it back.
  static void SetPosX(engine::Transform& me, float val);
  static void SetPosY(engine::Transform& me, float val);
  static void SetPosZ(engine::Transform& me, float val);
  static void SetLocalPosX(engine::Transform& me, float val);
  static void SetLocalPosY(engine::Transform& me, float val);
  static void SetLocalPosZ(engine::Transform& me, float val);
  // World (x, y), the current z kept.
  static void Set2D(engine::Transform& me, float x, float y);
  static void Set2D(engine::Transform& me, engine::Vector2 pos) { Set2D(me, pos.x, pos.y); }
  static void SetLocal2D(engine::Transform& me, float x, float y);
  static void SetLocal2D(engine::Transform& me, engine::Vector2 pos) { SetLocal2D(me, pos.x, pos.y); }

  // Degrees.
  static void SetAngleX(engine::Transform& me, float val);
  static void SetAngleY(engine::Transform& me, float val);
  static void SetAngleZ(engine::Transform& me, float val);
  static void SetLocalAngleX(engine::Transform& me, float val);
  static void SetLocalAngleY(engine::Transform& me, float val);
  static void SetLocalAngleZ(engine::Transform& me, float val);

  // Turns negative local angles into their 0..360 equivalents, as local angles, so
  // the pose under a rotated parent is kept.
  static void ToPositiveAngle(engine::Transform& me);
  // (val + 360) remainder 360, the remainder with the sign of the dividend:
  // -90 → 270, 360 → 0, -400 → -40.
  static float ConvertAngle(float val);

  static engine::Vector3 EulerAnglesToDirectionVector(const engine::Transform& me, engine::Vector3 baseDirection);
  static engine::Vector3 LocalEulerAnglesToDirectionVector(const engine::Transform& me,
                                                           engine::Vector3 baseDirection);
  // Forward turned by the world angles, despite the name: its callers rely on that.
  static engine::Vector3 LocalEulerAnglesToDirectionVector(const engine::Transform& me);

  // A direct child matching any of the names (in name order) wins; otherwise the
  // first match found depth first, child by child.
  static engine::Transform* FindDeepChild(const engine::Transform& me, std::initializer_list<std::string_view> names);
  // Every descendant whose name equals `name` (or contains it, with partialMatch), in
  // post-order: a child's matches before the child; `self` is never included.
  static std::vector<engine::Transform*> FindDeepChildren(const engine::Transform& self, std::string_view name,
                                                          bool partialMatch);
};

}  // namespace hv
