#pragma once
// Joints: constraints between a rigid body and the world or another body.
//
//   auto* hinge = door->AddComponent<engine::HingeJoint>();   // adds a RigidBody when door has none
//   hinge->SetAnchor({0, 1, 0});                              // local to the door
//   hinge->SetAxis({0, 1, 0});
//   hinge->SetLimits({0, 90});                                 // degrees
//   hinge->SetUseLimits(true);
//
//   auto* slider = button->AddComponent<engine::ConfigurableJoint>();
//   slider->SetMotion(engine::JointAxis::Y, engine::JointMotion::Limited);
//   slider->SetLinearLimit(0.2f);                             // ±0.2 along the limited axes
//
// A joint acts while it, its body and the connected body (null: the world) are in the
// world; the world builds it at the next step after a change. Limits whose min is above
// max are swapped, with a log line. Main thread only.

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {

class RigidBody;

struct JointLimits {
  float min = 0;  // degrees
  float max = 0;
};

class Joint : public Component {
 public:
  Joint() = default;
  Joint(const Joint& other);
  ~Joint() override;

  // The body the joint ties to; null ties it to the world.
  RigidBody* connectedBody() const;
  void SetConnectedBody(RigidBody* body);
  // Local to the joint's object.
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 a);
  Vector3 axis() const { return axis_; }
  void SetAxis(Vector3 a);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // Rebuilt by the world at the next step.
  void MarkDirty() { dirty_ = true; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  Ref<RigidBody> connected_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::Right();
  bool enabled_ = true;
  bool dirty_ = true;
  bool registered_ = false;
};

// Turns about one axis through the anchor, within limits when they are used; an
// optional spring pulls it to a target angle.
class HingeJoint : public Joint {
 public:
  HV_CLONEABLE(HingeJoint)
  JointLimits limits() const { return limits_; }
  void SetLimits(JointLimits l);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  // Spring towards targetAngle (degrees): strength and damper as forces per degree.
  void SetSpring(bool on, float strength = 0, float damper = 0, float targetAngle = 0);
  bool useSpring() const { return useSpring_; }
  // The current angle about the axis in degrees, 0 where the joint was made.
  float angle() const;

 private:
  friend class PhysicsWorld;
  JointLimits limits_;
  bool useLimits_ = false;
  bool useSpring_ = false;
  float springStrength_ = 0;
  float springDamper_ = 0;
  float springTarget_ = 0;
};

enum class JointAxis { X = 0, Y = 1, Z = 2 };
enum class JointMotion { Locked, Limited, Free };

// Each linear and angular axis (the joint's object's local axes) locked, limited or
// free; limited linear axes move within ±linearLimit of where the joint was made, and
// limited angular axes within ±angularLimit degrees.
class ConfigurableJoint : public Joint {
 public:
  HV_CLONEABLE(ConfigurableJoint)
  JointMotion motion(JointAxis a) const { return linear_[static_cast<int>(a)]; }
  void SetMotion(JointAxis a, JointMotion m);
  JointMotion angularMotion(JointAxis a) const { return angular_[static_cast<int>(a)]; }
  void SetAngularMotion(JointAxis a, JointMotion m);
  float linearLimit() const { return linearLimit_; }
  void SetLinearLimit(float limit);
  float angularLimit() const { return angularLimit_; }
  void SetAngularLimit(float degrees);
  // A spring pulling each linear axis back to where the joint was made.
  void SetLinearDrive(float spring, float damper);

 private:
  friend class PhysicsWorld;
  JointMotion linear_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  JointMotion angular_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  float linearLimit_ = 0;
  float angularLimit_ = 0;
  float driveSpring_ = 0;
  float driveDamper_ = 0;
};

}  // namespace engine
