#pragma once
// RigidBody: makes its object's colliders (on it and on children without a body of
// their own) one body of the physics world. A dynamic body falls, collides and writes
// its pose back to its transform after each fixed step; a kinematic one is moved by
// its transform or by MovePosition / MoveRotation and pushes dynamic bodies on its way.
//
//   auto* body = obj->AddComponent<engine::RigidBody>();
//   body->SetKinematic(true);
//   body->MovePosition({0, 2, 0});     // the transform moves at the next fixed step
//   co_await engine::WaitForFixedStep(DestroyToken());
//
// Moves requested with MovePosition / MoveRotation take effect at the next fixed step
// (after the behaviours' OnFixedStep); several before one step: the last one wins. A
// kinematic body moved that way gets the velocity of the move for that step, so bodies
// standing on it ride along. The velocities of a kinematic body are what was set.
// Non-finite values are refused with a log line. Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Axes a body may not move along or turn about (bit flags, combinable).
enum class RigidBodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidBodyConstraints set, RigidBodyConstraints c) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

// Whether the transform shows the pose of the last step, or is smoothed between steps.
// Kept as data: the transform shows the last step's pose either way.
enum class RigidBodyInterpolation { None, Interpolate, Extrapolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
// Discrete bodies can pass through thin colliders at high speed; the continuous modes
// sweep the body between steps (all three are the same sweep here).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class RigidBody : public Component {
 public:
  RigidBody() = default;
  RigidBody(const RigidBody& other);
  ~RigidBody() override;
  HV_CLONEABLE(RigidBody)

  /* KIND AND MASS */
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  float mass() const { return mass_; }
  void SetMass(float m);
  // Linear and angular damping per second (0: none).
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  RigidBodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints c);
  RigidBodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidBodyInterpolation i) { interpolation_ = i; }
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m) { collisionDetection_ = m; }
  // The body turns about its object's origin: the centre of mass is there.

  /* MOTION */
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(Vector3 v);
  // Applied at the next step (dynamic bodies only).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // The body's world pose (its transform's, plus a move not yet applied).
  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);
  bool HasPendingMove() const { return pendingPosition_ || pendingRotation_; }

  // Applies the pending moves to the transform (called by the fixed step).
  void ApplyPendingMoves();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void SetActiveState(bool active) override;

 private:
  friend class PhysicsWorld;
  void Changed();
  bool kinematic_ = false;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
  RigidBodyInterpolation interpolation_ = RigidBodyInterpolation::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 force_, torque_;          // accumulated until the next step (as force)
  Vector3 impulse_, angularImpulse_;
  std::optional<Vector3> pendingPosition_;
  std::optional<Quaternion> pendingRotation_;
  bool registered_ = false;
  bool active_ = false;
  void* handle_ = nullptr;  // the world's entry while in the world
};

}  // namespace engine
