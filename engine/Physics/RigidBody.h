#pragma once
// RigidBody: a physics body as data until a physics backend exists: kinematic flag,
// velocities, and moves requested with MovePosition / MoveRotation, which take
// effect at the next fixed step (after the behaviours' OnFixedStep).
//
//   auto* body = obj->AddComponent<engine::RigidBody>();
//   body->SetKinematic(true);
//   body->MovePosition({0, 2, 0});     // the transform moves at the next fixed step
//   co_await engine::WaitForFixedStep(DestroyToken());
//
// Velocities are stored and read back; nothing integrates them yet. Several moves
// before one step: the last one wins. Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <optional>
#include <vector>

namespace engine {

class RigidBody : public Component {
 public:
  RigidBody() = default;
  RigidBody(const RigidBody& other);
  ~RigidBody() override;
  HV_CLONEABLE(RigidBody)

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on) { kinematic_ = on; }
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v) { velocity_ = v; }
  Vector3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 v) { angularVelocity_ = v; }

  // The body's world pose (its transform's, plus a move not yet applied).
  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(Vector3 p) { pendingPosition_ = p; }
  void MoveRotation(Quaternion q) { pendingRotation_ = q; }
  bool HasPendingMove() const { return pendingPosition_ || pendingRotation_; }

  // Applies the pending moves to the transform (called by the fixed step).
  void ApplyPendingMoves();

 protected:
  void OnCreate() override;

 private:
  bool kinematic_ = false;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  std::optional<Vector3> pendingPosition_;
  std::optional<Quaternion> pendingRotation_;
  bool registered_ = false;
};

// The bodies of one frame loop, stepped after the behaviours' fixed step.
class RigidBodyStepper {
 public:
  explicit RigidBodyStepper(FrameLoop& loop);
  ~RigidBodyStepper();
  void Add(RigidBody* body) { bodies_.push_back(body); }
  void Remove(RigidBody* body);

 private:
  void Step();
  FrameLoop& loop_;
  FrameLoop::HandlerId handler_;
  std::vector<RigidBody*> bodies_;
};

}  // namespace engine
