#pragma once
// The movement parameter records the movement states share: planar (speeds and
// accelerations), vertical (gravity use and jumping, one shared set per run), looking
// direction and crouch. A template may set other values than the defaults here.
//
//   vertical->availableNotGroundedJumpsCount = 2;   // the shared set (an AppService): every character's air jumps
//   planar->BoostSpeedLimit = 12.f;                  // every character's run limit
//
// Main thread only. The shared set and the run limit are services: a fresh
// locator gives fresh defaults.

#include "Base/ServiceLocator.h"

#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <string>

namespace hv {

enum class InputMode : int32_t { Toggle = 0, Hold = 1 };

struct PlanarMovementParameters {
  static constexpr float DefaultBoostSpeedLimit = 8.0f;
  static constexpr float DefaultStableGroundedAcceleration = 50.0f;
  static constexpr float DefaultStableGroundedDeceleration = 40.0f;

  // The acceleration and deceleration chosen for the current ground state.
  struct PlanarMovementProperties {
    float acceleration = 0;
    float deceleration = 0;
  };

  float baseSpeedLimit = 6.f;
  bool updatePlanarSpeedParameter = true;
  bool canRun = true;
  InputMode runInputMode = InputMode::Hold;
  float stableGroundedAcceleration = DefaultStableGroundedAcceleration;
  float stableGroundedDeceleration = DefaultStableGroundedDeceleration;
  float unstableGroundedAcceleration = 10.f;
  float unstableGroundedDeceleration = 2.f;
  float notGroundedAcceleration = 20.f;
  float notGroundedDeceleration = 5.f;
};

// The running speed limit of every character in the run; world code changes it to
// change the local player's run speed.
class PlanarMovementLimits : public Service<PlanarMovementLimits> {
 public:
  float BoostSpeedLimit = PlanarMovementParameters::DefaultBoostSpeedLimit;
};

// Gravity use and jumping. One shared set exists per run; the normal movement of
// every character reads its jump speed and counts from it.
class VerticalMovementParameters : public Service<VerticalMovementParameters> {
 public:
  static constexpr float DefaultJumpSpeed = 10.0f;

  bool useGravity = true;
  bool canJump = true;
  // Derives the gravity and the jump speed from the apex height and duration.
  bool autoCalculate = false;
  float jumpApexHeight = 2.4f;
  float jumpApexDuration = 0.2f;
  float jumpSpeed = DefaultJumpSpeed;
  bool cancelJumpOnRelease = true;
  float cancelJumpMultiplier = 0.5f;
  float cancelJumpMinTime = 0.1f;
  float cancelJumpMaxTime = 0.3f;
  float preGroundedJumpTime = 0.2f;
  float postGroundedJumpTime = 0.1f;
  // Jumps allowed in the air.
  int32_t availableNotGroundedJumpsCount = 1;
  bool canJumpOnUnstableGround = false;
  bool canJumpDown = true;
  bool filterByTag = false;
  std::string jumpDownTag = "JumpDown";
  float jumpDownDistance = 0.05f;
  float jumpDownVerticalVelocity = 0.5f;

  // With autoCalculate: the engine's vertical gravity becomes -2 h / t² (its other
  // components kept) and the jump speed g t. Otherwise nothing.
  void UpdateParameters();
  // The process gravity magnitude changed: with autoCalculate, the engine's gravity
  // becomes (0, -2 h / t², 0) and the jump speed follows; otherwise nothing.
  void OnGravityChanged();
};

enum class LookingDirectionMode : int32_t { Movement = 0, Target = 1, ExternalReference = 2 };
enum class LookingDirectionMovementSource : int32_t { Velocity = 0, Input = 1 };

struct LookingDirectionParameters {
  bool changeLookingDirection = true;
  float speed = 10.f;
  LookingDirectionMode lookingDirectionMode = LookingDirectionMode::Movement;
  engine::Ref<engine::Transform> target;
  LookingDirectionMovementSource stableGroundedLookingDirectionMode = LookingDirectionMovementSource::Input;
  LookingDirectionMovementSource unstableGroundedLookingDirectionMode = LookingDirectionMovementSource::Velocity;
  LookingDirectionMovementSource notGroundedLookingDirectionMode = LookingDirectionMovementSource::Input;
};

struct CrouchParameters {
  bool enableCrouch = true;
  bool notGroundedCrouch = false;
  float heightRatio = 0.75f;
  float speedMultiplier = 0.3f;
  InputMode inputMode = InputMode::Hold;
};

}  // namespace hv
