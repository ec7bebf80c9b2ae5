#pragma once
// CharacterActor: a kinematic capsule that walks the physics world by sweep and slide.
// It moves by the velocity it is given, once per fixed step (after the behaviours'
// OnFixedStep); it applies no gravity of its own: the caller adds gravity to the
// vertical velocity (Physics::gravity() times the fixed delta per step) the way its
// movement rules want. It slides along walls, climbs steps up to stepOffset, stands
// on slopes up to slopeLimit degrees (stable), slides down steeper ones (unstable).
// What stops the move takes its part of the velocity away: landing on stable ground
// clears a downward vertical velocity, and on unstable ground the velocity follows the
// slope. Dynamic bodies do not stop the actor; they are pushed out of its way.
//
//   auto* actor = player->AddComponent<engine::CharacterActor>();
//   actor->SetPlanarVelocity(input * speed);
//   if (!actor->isGrounded()) actor->SetVerticalVelocity(actor->verticalVelocity() - 9.81f * dt);
//   if (jump) { actor->ForceNotGrounded(2); actor->SetVerticalVelocity(10); }
//
// One-way platforms: colliders on the layer named "OneWayPlatform" (or tagged
// "OneWayPlatform") are passed from below and from the side and stood on from above.
// A grounded actor rides its ground when the ground moves (moving platforms). The
// receivers on the actor's object (TriggerReceiver, Collider.h) hear of the triggers
// it enters and leaves, like a rigid body's, and those on what it bumps into hear
// OnCollisionBegin/Step/End once per step. Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Collider;
class CapsuleCollider;

enum class GroundState { NotGrounded, StableGrounded, UnstableGrounded };

class CharacterActor : public Component {
 public:
  static constexpr const char* kOneWayPlatformName = "OneWayPlatform";

  CharacterActor() = default;
  CharacterActor(const CharacterActor& other);
  ~CharacterActor() override;
  HV_CLONEABLE(CharacterActor)

  /* GROUNDING */
  GroundState groundState() const { return groundState_; }
  bool isGrounded() const { return groundState_ != GroundState::NotGrounded; }
  bool isStable() const { return groundState_ == GroundState::StableGrounded; }
  // Seconds since the actor last had ground (0 while grounded), and stable ground.
  float notGroundedTime() const { return notGroundedTime_; }
  float notStableGroundedTime() const { return notStableGroundedTime_; }
  // Ignores ground for the next `steps` fixed steps (a jump leaving the floor).
  void ForceNotGrounded(int steps);
  // While on, the actor never counts as grounded.
  bool alwaysNotGrounded() const { return alwaysNotGrounded_; }
  void SetAlwaysNotGrounded(bool on);
  bool isFalling() const { return !isGrounded() && verticalVelocity() < 0.f; }
  // The tag of the ground's object and the ground collider ("" and null in the air).
  std::string groundTag() const;
  Collider* groundCollider() const;
  Vector3 groundNormal() const { return groundNormal_; }
  // How the ground carried the actor in the last step, per second.
  Vector3 groundVelocity() const { return groundVelocity_; }
  bool isGroundRising() const { return Vector3::Dot(groundVelocity_, up()) > 1e-4f; }
  bool isGroundOneWayPlatform() const;

  /* VELOCITY (world space; planar is the part across up(), vertical along it) */
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v);
  Vector3 planarVelocity() const;
  void SetPlanarVelocity(Vector3 v);
  float verticalVelocity() const;
  void SetVerticalVelocity(float v);
  // The velocity in the actor's own axes.
  Vector3 localVelocity() const;
  void SetLocalVelocity(Vector3 v);

  /* POSE */
  void Teleport(Vector3 position, std::optional<Quaternion> rotation = {});
  // Called after a teleport with the old and new position.
  Disposable OnTeleport(std::function<void(Vector3 from, Vector3 to)> callback);
  Vector3 up() const;
  Vector3 forward() const;
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  // The feet (the transform's position) and the middle of the body, in the world.
  Vector3 position() const;
  // Moves at once, through anything (no sweep, no teleport event).
  void SetPosition(Vector3 p);
  Vector3 worldCenter() const;

  /* SIMULATION */
  // A kinematic actor does not move by its velocity; it stays where its transform is.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on) { kinematic_ = on; }
  // Animation drives the motion (data for the animator; the actor still moves by velocity).
  bool useRootMotion() const { return rootMotion_; }
  void SetUseRootMotion(bool on) { rootMotion_ = on; }
  // Around the actor's own move in each step, with the fixed delta.
  Disposable OnPreSimulation(std::function<void(float dt)> callback);
  Disposable OnPostSimulation(std::function<void(float dt)> callback);

  /* BODY */
  // Width (diameter) and height of the capsule. False, and nothing changes, when the
  // new capsule would overlap a solid collider or the size is not positive and finite.
  bool SetBodySize(Vector2 widthHeight);
  Vector2 bodySize() const { return bodySize_; }
  // The size the actor was made with (or last given with SetDefaultBodySize).
  Vector2 defaultBodySize() const { return defaultBodySize_; }
  bool SetDefaultBodySize(Vector2 widthHeight);
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float h);
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees);
  // The collider the actor's body is (made at create, on the actor's object).
  CapsuleCollider* bodyCollider() const;

  /* TRIGGERS */
  // The triggers the actor is inside, as of the last step (less any destroyed since).
  std::span<Collider* const> triggers() const;

  // One fixed step of movement (the physics world calls it).
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  struct Impl;
  void Simulate(float dt);
  bool IsOneWay(const Collider& c) const;

  GroundState groundState_ = GroundState::NotGrounded;
  float notGroundedTime_ = 0;
  float notStableGroundedTime_ = 0;
  bool alwaysNotGrounded_ = false;
  bool kinematic_ = false;
  bool rootMotion_ = false;
  Vector3 groundVelocity_;
  Vector2 defaultBodySize_{1.f, 2.f};
  Callbacks<float> preSimulation_, postSimulation_;
  int forceNotGroundedSteps_ = 0;
  Vector3 velocity_;
  Vector3 groundNormal_ = Vector3::Up();
  Ref<Collider> ground_;
  Vector3 groundLastPoint_;        // where the actor stood, in the ground's local space
  Quaternion groundLastRotation_;  // the ground's rotation then
  bool haveGroundAnchor_ = false;
  Vector2 bodySize_{1.f, 2.f};
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.f;
  Ref<CapsuleCollider> body_;
  mutable std::vector<Collider*> triggers_;
  mutable std::vector<Ref<Collider>> triggerRefs_;
  Callbacks<Vector3, Vector3> teleported_;
  bool registered_ = false;
};

}  // namespace engine
