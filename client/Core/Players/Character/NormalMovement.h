#pragma once
// NormalMovement: the default state of every character: walking and running on the
// ground, moving in the air under twice the run's gravity, jumping (from the ground,
// just after leaving it, and in the air), dropping through one-way platforms,
// crouching, turning towards the looking direction and feeding the animator. It
// remembers the last stable ground and can put the character back there, unless a
// reason blocks respawning. From here the character leaves for the other states.
//
//   auto* walk = controller->AddState<hv::NormalMovement>();
//   walk->Construct(vertical, limits, respawn, physics, vibration, sound);   // the player's scope does this
//   controller->SetInitialState(walk);
//   walk->OnNotGroundedJumpPerformed([](int left) { ... }).AddTo(this);
//   respawn->SetRespawnAvailable(false, hv::NormalMovement::RespawnAvailableFilters::JumpCount);  // a run's reason
//
// Runs in the physics step; allocates nothing per step. Main thread only.

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"
#include "Core/Players/Character/CharacterState.h"
#include "Core/Players/Character/ICharacterMaterialController.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hv {

class NormalMovement : public CharacterState, public engine::Injectable {
  HV_CHARACTER_STATE(NormalMovement)

 public:
  using RespawnAvailableFilters = RespawnAvailability::RespawnAvailableFilters;
  enum class JumpResult : int32_t { Invalid = 0, Grounded = 1, NotGrounded = 2 };

  NormalMovement() = default;
  // A copy has its own planar parameters (the template's values), not the template's record,
  // and the template's services.
  NormalMovement(const NormalMovement& other);
  HV_CLONEABLE(NormalMovement)

  // The run's shared movement sets, respawn rules, gravity, and the jump's feedback (the
  // local player's scope hands them in before the first step).
  HV_INJECT(AppService<VerticalMovementParameters>, AppService<PlanarMovementLimits>, AppService<RespawnAvailability>,
            AppService<PhysicsService>, AppService<IVibrationService>, AppService<ISoundEffectService>)
  void Construct(VerticalMovementParameters* vertical, PlanarMovementLimits* limits, RespawnAvailability* respawn,
                 PhysicsService* physics, IVibrationService* vibration, ISoundEffectService* sound);

  // A character without stable ground for longer than this is respawned (by the respawner).
  static constexpr float RespawnTime = 50.0f;
  static constexpr int RespawnStartTime = 50;
  // The jump sound effect.
  static constexpr int32_t SeActionJump = 0;

  /* SETTINGS (per template) */
  // Shared with world code that changes the local player's accelerations.
  std::shared_ptr<PlanarMovementParameters> planarMovementParameters = std::make_shared<PlanarMovementParameters>();
  CrouchParameters crouchParameters;
  LookingDirectionParameters lookingDirectionParameters;
  bool ignoreMovementReferenceRotation = false;
  std::string groundedParameter = "Grounded";
  std::string stableParameter = "Stable";
  std::string verticalSpeedParameter = "VerticalSpeed";
  std::string planarSpeedParameter = "PlanarSpeed";
  std::string horizontalAxisParameter = "HorizontalAxis";
  std::string verticalAxisParameter = "VerticalAxis";
  std::string heightParameter = "Height";
  // Jump feedback: a vibration and the jump sound.
  bool vibration = true;
  bool CanSizeChange = true;

  // The vertical set: the run's shared one (handed in).
  VerticalMovementParameters& verticalMovementParameters() const { return *vertical_; }
  bool UseGravity() const { return vertical_->useGravity; }
  void SetUseGravity(bool on) { vertical_->useGravity = on; }
  bool IgnoreMovementReferenceRotation() const { return ignoreMovementReferenceRotation; }
  void SetIgnoreMovementReferenceRotation(bool on) { ignoreMovementReferenceRotation = on; }
  // The first-person view turns the movement reference off.
  void SetMovementReference(bool useMovementReference) { ignoreMovementReferenceRotation = !useMovementReference; }
  // Air acceleration grows from nothing back to full over `duration` seconds.
  void ReduceAirControl(float duration);

  const std::string& GroundedParameter() const { return groundedParameter; }
  const std::string& StableParameter() const { return stableParameter; }
  const std::string& VerticalSpeedParameter() const { return verticalSpeedParameter; }
  const std::string& PlanarSpeedParameter() const { return planarSpeedParameter; }
  const std::string& HorizontalAxisParameter() const { return horizontalAxisParameter; }
  const std::string& VerticalAxisParameter() const { return verticalAxisParameter; }
  const std::string& HeightParameter() const { return heightParameter; }

  /* EVENTS, raised in this order for a jump */
  // Raised with true for a jump from the ground (while still grounded).
  engine::Disposable OnGroundedJumpPerformed(std::function<void(bool)> listener) {
    return groundedJump_.AddListener(std::move(listener));
  }
  // Raised for a jump made in the air, with the air jumps left.
  engine::Disposable OnNotGroundedJumpPerformed(std::function<void(int)> listener) {
    return notGroundedJump_.AddListener(std::move(listener));
  }
  engine::Disposable OnJumpPerformed(std::function<void()> listener) { return jumped_.AddListener(std::move(listener)); }

  /* RESPAWN */
  // A reason this character holds; it goes when this character does.
  void SetOwnRespawnAvailable(bool isAvailable, RespawnAvailableFilters filter);
  // Back to the last stable ground, unless respawning is blocked.
  void Respawn();
  // Once at app load: the gravity watch, and the start-up block.
  static void Init(RespawnAvailability* respawn, VerticalMovementParameters* vertical, PhysicsService* physics);

  /* STATE (read by tests and tools) */
  int notGroundedJumpsLeft() const { return notGroundedJumpsLeft_; }
  bool isAllowedToCancelJump() const { return isAllowedToCancelJump_; }
  bool wantToRun() const { return wantToRun_; }
  bool wantToCrouch() const { return wantToCrouch_; }
  bool isCrouched() const { return isCrouched_; }
  bool groundedJumpAvailable() const { return groundedJumpAvailable_; }
  float currentPlanarSpeedLimit() const { return currentPlanarSpeedLimit_; }
  float targetHeight() const { return targetHeight_; }
  engine::Vector3 targetLookingDirection() const { return targetLookingDirection_; }
  void SetTargetLookingDirection(engine::Vector3 direction) { targetLookingDirection_ = direction; }
  engine::Vector3 lastStableGroundPosition() const { return lastStableGroundPosition_; }
  engine::Quaternion lastStableGroundRotation() const { return lastStableGroundRotation_; }
  PlanarMovementParameters::PlanarMovementProperties currentMotion() const { return currentMotion_; }

  /* STATE HOOKS */
  void EnterBehaviour(float dt, CharacterState* fromState) override;
  void UpdateBehaviour(float dt) override;
  void PreCharacterSimulation(float dt) override;
  void PostCharacterSimulation(float dt) override;
  void ExitBehaviour(float dt, CharacterState* toState) override;
  void CheckExitTransition() override;
  std::string GetInfo() const override;

  JumpResult CanJump() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void ProcessGravity(float dt);
  virtual void ProcessJump(float dt);
  virtual bool ProcessJumpDown(float dt);
  virtual bool ProcessJumpDownAction();
  virtual void JumpDown(float dt);
  virtual bool ProcessRegularJump(float dt);
  virtual engine::Vector3 SetJumpDirection();
  virtual void HandleSize(float dt);

  // This step's actions (copied once per step from the brain).
  const CharacterActions& Actions() const { return actions_; }

 private:
  void ProcessPlanarMovement(float dt);
  void HandleLookingDirection(float dt);
  void UpdateLookingDirectionTarget();
  void RefreshAnimatorParameters();
  float Now() const;

  VerticalMovementParameters* vertical_ = nullptr;
  PlanarMovementLimits* limits_ = nullptr;
  RespawnAvailability* respawn_ = nullptr;
  PhysicsService* physics_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  ISoundEffectService* sound_ = nullptr;
  ICharacterMaterialController* materialController_ = nullptr;
  engine::Ref<engine::Component> materialComponent_;
  engine::CompositeDisposable watches_;
  float gravity_ = 9.81f;
  CharacterActions actions_;

  engine::Callbacks<> jumped_;
  engine::Callbacks<bool> groundedJump_;
  engine::Callbacks<int> notGroundedJump_;

  int notGroundedJumpsLeft_ = 0;
  bool isAllowedToCancelJump_ = false;
  bool wantToRun_ = false;
  float currentPlanarSpeedLimit_ = 0;
  bool groundedJumpAvailable_ = true;
  engine::Vector3 jumpDirection_;
  engine::Vector3 targetLookingDirection_;
  float targetHeight_ = 1;
  bool wantToCrouch_ = false;
  bool isCrouched_ = false;
  PlanarMovementParameters::PlanarMovementProperties currentMotion_;
  engine::Vector3 lastStableGroundPosition_;
  engine::Quaternion lastStableGroundRotation_;
  bool reducedAirControlFlag_ = false;
  float reducedAirControlInitialTime_ = 0;
  float reductionDuration_ = 0.5f;
  bool wasGrounded_ = false;

  // Which of the named parameters the animator's current controller has.
  const engine::AnimatorController* parametersOf_ = nullptr;
  bool hasGrounded_ = false, hasStable_ = false, hasVerticalSpeed_ = false, hasPlanarSpeed_ = false,
       hasHorizontalAxis_ = false, hasVerticalAxis_ = false, hasHeight_ = false;
};

}  // namespace hv
