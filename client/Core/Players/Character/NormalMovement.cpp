/*
 * Moves a character on the ground and in the air: walking, running, crouching, jumping, dropping
 * through platforms and turning. Each update reads the actions once, then settles body size,
 * gravity, jumps, planar velocity and facing in that order, because the later steps use what the
 * earlier ones decided. The ground state read from the actor selects the acceleration, the speed
 * limit and the kind of jump. Stable ground also records the pose that Respawn returns to. The
 * simulation hooks pass the results to the animator, and CheckExitTransition offers the other
 * states their turn.
 */
#include "Core/Players/Character/NormalMovement.h"

#include "Core/Players/Character/CharacterStateController.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Physics/CharacterActor.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hv {

namespace {

// Compared with squared lengths, so it stands for a length of 0.00001, the same as kTargetEpsilon,
// which is compared with a plain length.
constexpr float kSqrEpsilon = 1e-10f;
constexpr float kTargetEpsilon = 0.00001f;
// Gravity within this of the default counts as the default.
constexpr float kGravityTolerance = 0.1f;

}  // namespace

/* LIFETIME */

NormalMovement::NormalMovement(const NormalMovement& other)
    : CharacterState(other),
      planarMovementParameters(std::make_shared<PlanarMovementParameters>(*other.planarMovementParameters)),
      crouchParameters(other.crouchParameters),
      lookingDirectionParameters(other.lookingDirectionParameters),
      ignoreMovementReferenceRotation(other.ignoreMovementReferenceRotation),
      groundedParameter(other.groundedParameter),
      stableParameter(other.stableParameter),
      verticalSpeedParameter(other.verticalSpeedParameter),
      planarSpeedParameter(other.planarSpeedParameter),
      horizontalAxisParameter(other.horizontalAxisParameter),
      verticalAxisParameter(other.verticalAxisParameter),
      heightParameter(other.heightParameter),
      vibration(other.vibration),
      CanSizeChange(other.CanSizeChange),
      vertical_(other.vertical_),
      limits_(other.limits_),
      respawn_(other.respawn_),
      physics_(other.physics_),
      vibration_(other.vibration_),
      sound_(other.sound_) {}

// The vertical parameters and the respawn rules are used at once and must not be null. Vibration
// and sound are tested before use and may be.
void NormalMovement::Construct(VerticalMovementParameters* vertical, PlanarMovementLimits* limits,
                               RespawnAvailability* respawn, PhysicsService* physics, IVibrationService* vibration,
                               ISoundEffectService* sound) {
  vertical_ = vertical;
  limits_ = limits;
  respawn_ = respawn;
  physics_ = physics;
  vibration_ = vibration;
  sound_ = sound;
  notGroundedJumpsLeft_ = vertical_->availableNotGroundedJumpsCount;
  respawn_->AddOwner(this);
}

void NormalMovement::OnCreate() {
  CharacterState::OnCreate();
  // A copy of a wired template holds the services already.
  if (vertical_) notGroundedJumpsLeft_ = vertical_->availableNotGroundedJumpsCount;
  // The copy constructor takes over the services without registering, so a copy becomes an owner
  // of the respawn rules here.
  if (respawn_) respawn_->AddOwner(this);
  const engine::SceneObject& character = Actor() ? Actor()->object() : object();
  for (auto* component : character.GetComponentsInChildren<engine::Component>(true)) {
    if (auto* material = dynamic_cast<ICharacterMaterialController*>(component)) {
      materialController_ = material;
      // The interface pointer cannot tell when its component is destroyed. The reference kept
      // beside it can, so both are tested before each use.
      materialComponent_ = engine::Ref<engine::Component>(component);
      break;
    }
  }
  stateType_ = StateType::NormalMovement;
}

void NormalMovement::OnStart() {
  CharacterState::OnStart();
  if (auto* actor = Actor()) {
    const engine::Vector2 body = actor->defaultBodySize();
    targetHeight_ = body.y;
    // Keeps the crouched body at least as tall as it is wide: a body 1 wide and 2 high gets a
    // ratio of at least 0.5, even if the setting says 0.3.
    crouchParameters.heightRatio = std::max(body.x / body.y, crouchParameters.heightRatio);
  }
  if (watches_.Count() == 0) OnEnable();
}

void NormalMovement::OnEnable() {
  // Before its services are handed in the watches wait for OnStart.
  if (watches_.Count() > 0 || !physics_) return;
  watches_.Add(physics_->Gravity().Subscribe([this](float g) { gravity_ = g; }));
  if (auto* actor = Actor()) {
    watches_.Add(actor->OnTeleport([this](engine::Vector3, engine::Vector3) {
      // Without this the character would turn back towards its old target after arriving with a
      // new facing.
      if (auto* a = Actor()) targetLookingDirection_ = a->forward();
      // Closes the release window, so letting go of jump after the teleport does not cut the new
      // velocity.
      isAllowedToCancelJump_ = false;
    }));
  }
}

// Clearing brings the count back to 0, which is what lets OnEnable subscribe again.
void NormalMovement::OnDisable() { watches_.Clear(); }

void NormalMovement::OnDestroy() {
  // After shutdown no respawn rules are left to update: looked up, not kept.
  if (auto* respawn = ServiceLocator::TryGet<RespawnAvailability>()) respawn->ReleaseOwner(this);
}

float NormalMovement::Now() const {
  // Inside a fixed step the fixed clock is used, so the air control timer advances with the
  // simulation and not with the frame rate.
  const auto& time = engine::FrameLoop::Current().Time();
  return static_cast<float>(time.inFixedStep ? time.fixedTime : time.time);
}

/* RESPAWN */

void NormalMovement::SetOwnRespawnAvailable(bool isAvailable, RespawnAvailableFilters filter) {
  // Passing itself as the owner ties the setting to this state, which OnDestroy releases.
  respawn_->SetRespawnAvailable(isAvailable, filter, this);
}

// Does nothing while the respawn rules forbid it. The target pose is the one ProcessPlanarMovement
// last stored on stable ground, so a fall or a slide down a steep slope does not move it.
void NormalMovement::Respawn() {
  if (!respawn_->IsRespawnAvailable()) return;
  if (auto* actor = Actor()) actor->Teleport(lastStableGroundPosition_, lastStableGroundRotation_);
}

// May be called repeatedly: the gravity watch is added only while the rules have none. The watch
// keeps both raw pointers, so the vertical parameters must live as long as it does.
void NormalMovement::Init(RespawnAvailability* respawn, VerticalMovementParameters* vertical, PhysicsService* physics) {
  if (respawn->Watches().Count() == 0) {
    // The watch is the respawn rules' own: it ends with them.
    respawn->Watches().Add(physics->Gravity().Subscribe([respawn, vertical](float g) {
      vertical->OnGravityChanged();
      // Allows respawning only near default gravity: a difference of 0.05 passes, one of 0.5 does
      // not.
      respawn->SetRespawnAvailable(std::fabs(g - PhysicsService::kDefaultGravity) <= kGravityTolerance,
                                   RespawnAvailableFilters::Gravity);
    }));
  }
  respawn->SetRespawnAvailable(false, RespawnAvailableFilters::Default);
}

// Air acceleration and deceleration drop to zero at the call and grow back linearly over the
// duration. Calling again restarts the fade.
void NormalMovement::ReduceAirControl(float duration) {
  reducedAirControlFlag_ = true;
  reducedAirControlInitialTime_ = Now();
  reductionDuration_ = duration;
}

/* STATE HOOKS */

void NormalMovement::EnterBehaviour(float dt, CharacterState* fromState) {
  engine::CharacterActor* actor = Actor();
  if (!actor) return;
  // Turned off on entry because every later step here depends on real ground detection.
  actor->SetAlwaysNotGrounded(false);
  HandleLookingDirection(dt);
  auto* controller = StateController();
  // Leaving a wall gives one air jump more than usual, so a setting of 1 gives 2. Control fades in
  // over half a second, which keeps the player from steering straight back to the wall.
  if (fromState && controller && fromState == controller->GetState("WallSlide")) {
    reducedAirControlFlag_ = true;
    notGroundedJumpsLeft_ = vertical_->availableNotGroundedJumpsCount + 1;
    reducedAirControlInitialTime_ = Now();
    reductionDuration_ = 0.5f;
  }
  // Entering faster than the base limit keeps that speed in the air: at 9 m/s with a base of 6 the
  // limit is 9. Stable ground sets its own limit again.
  currentPlanarSpeedLimit_ = std::max(actor->planarVelocity().magnitude(), planarMovementParameters->baseSpeedLimit);
  // This state sets the velocity itself, so the animation's root motion must not move the body as
  // well.
  actor->SetUseRootMotion(false);
}

// Ends a running fade, so it cannot carry on when the state is entered again.
void NormalMovement::ExitBehaviour(float /*dt*/, CharacterState* /*toState*/) { reducedAirControlFlag_ = false; }

void NormalMovement::UpdateBehaviour(float dt) {
  engine::CharacterActor* actor = Actor();
  if (!actor) return;
  actions_ = GetCharacterActions();
  // Size comes first because the jump tests and the speed limit read the crouch flags. Gravity
  // comes before the jump, so a jump starts with its full speed.
  HandleSize(dt);
  ProcessGravity(dt);
  ProcessJump(dt);
  ProcessPlanarMovement(dt);
  HandleLookingDirection(dt);
  // Must stay last: ProcessPlanarMovement compares it with the current ground state to notice the
  // first step in the air.
  wasGrounded_ = actor->isGrounded();
}

void NormalMovement::CheckExitTransition() {
  auto* controller = StateController();
  engine::CharacterActor* actor = Actor();
  if (!controller || !actor) return;
  // Read again here, so the decision does not rest on the copy taken by the last update.
  actions_ = GetCharacterActions();
  auto queue = [controller](std::string_view name) { controller->EnqueueTransition(controller->GetState(name)); };
  // The first match wins, so a held jet pack hides a dash pressed in the same step. While the
  // actor touches any trigger, the wall and ledge states are not offered.
  if (actions_.jetPack.value) {
    queue("JetPack");
  } else if (actions_.dash.Started) {
    queue("Dash");
  } else if (actions_.emote.Started) {
    queue("Emote");
  } else if (actions_.attack.value) {
    queue("Attack");
  } else if (actions_.dead.value) {
    queue("Dead");
  } else if (!actor->triggers().empty()) {
    // Each of these decides in its own enter test whether the trigger is its own.
    queue("LadderClimbing");
    queue("RopeClimbing");
    queue("SitInChair");
  } else if (!actor->isGrounded()) {
    // Holding crouch keeps the character from catching a wall but still lets it take a ledge.
    if (!actions_.crouch.value) queue("WallSlide");
    queue("LedgeHanging");
  }
}

std::string NormalMovement::GetInfo() const {
  std::ostringstream info;
  info << "Normal movement: planar speed limit " << currentPlanarSpeedLimit_ << " m/s, air jumps left "
       << notGroundedJumpsLeft_ << (isCrouched_ ? ", crouched" : "") << (wantToRun_ ? ", running" : "");
  return info.str();
}

/* SIZE */

void NormalMovement::HandleSize(float /*dt*/) {
  engine::CharacterActor* actor = Actor();
  // wantToCrouch_ is the player's wish and isCrouched_ the size the body really has. They differ
  // when the resize is refused, for example when there is no room to stand up.
  if (!crouchParameters.enableCrouch) {
    wantToCrouch_ = false;
  } else {
    if (crouchParameters.inputMode == InputMode::Toggle) {
      if (actions_.crouch.Started) wantToCrouch_ = !wantToCrouch_;
    } else {
      wantToCrouch_ = actions_.crouch.value;
    }
    if (!crouchParameters.notGroundedCrouch && !actor->isGrounded()) wantToCrouch_ = false;
    // wantToRun_ still holds the last step's value here, so a run under way beats a new crouch. In
    // the other direction, a crouch under way stops a new run in ProcessPlanarMovement.
    if (actor->isGrounded() && wantToRun_) wantToCrouch_ = false;
  }
  if (!CanSizeChange) return;
  const engine::Vector2 body = actor->defaultBodySize();
  // The ratio applies to the default height, not the current one, so repeated steps do not shrink
  // the body further: 1.8 at a ratio of 0.5 stays 0.9.
  targetHeight_ = wantToCrouch_ ? body.y * crouchParameters.heightRatio : body.y;
  const engine::Vector2 wanted{body.x, targetHeight_};
  // Asking again for the size it has would test the body's room every step.
  const engine::Vector2 now = actor->bodySize();
  if ((now.x == wanted.x && now.y == wanted.y) || actor->SetBodySize(wanted)) isCrouched_ = wantToCrouch_;
}

/* GRAVITY AND JUMPS */

void NormalMovement::ProcessGravity(float dt) {
  // With gravity off the vertical parameters are not refreshed here either.
  if (!vertical_->useGravity) return;
  vertical_->UpdateParameters();
  engine::CharacterActor* actor = Actor();
  float k = 2.f;
  if (materialController_ && materialComponent_) {
    const CharacterVolumeMultipliers volume = materialController_->CurrentVolume();
    // Rising and falling have separate multipliers, chosen by the sign of the local vertical
    // speed. A speed of exactly 0 counts as rising.
    k = 2.f * (actor->localVelocity().y < 0 ? volume.gravityDescendingMultiplier : volume.gravityAscendingMultiplier);
  }
  // Stable ground carries the body, so no fall speed builds up there. An unstable slope still
  // pulls it down.
  if (actor->isStable()) return;
  // With gravity_ at 10, multipliers of 1 and a step of 0.02 s, k is 2 and each step takes off 0.4
  // m/s.
  actor->SetVerticalVelocity(actor->verticalVelocity() - k * gravity_ * dt);
}

NormalMovement::JumpResult NormalMovement::CanJump() const {
  const engine::CharacterActor* actor = Actor();
  if (!actor || !vertical_->canJump || wantToCrouch_) return JumpResult::Invalid;
  const BoolAction& jump = actions_.jump;
  switch (actor->groundState()) {
    case engine::GroundState::NotGrounded:
      if (!jump.Started) return JumpResult::Invalid;
      // Shortly after leaving the ground a press still counts as a grounded jump and costs no air
      // jump. groundedJumpAvailable_ is false after a real jump, so the same window cannot give a
      // second one.
      if (actor->notGroundedTime() <= vertical_->postGroundedJumpTime && groundedJumpAvailable_) {
        return JumpResult::Grounded;
      }
      return notGroundedJumpsLeft_ != 0 ? JumpResult::NotGrounded : JumpResult::Invalid;
    case engine::GroundState::StableGrounded:
      // A press made just before landing still counts: with a limit of 0.1 s, one made 0.06 s
      // earlier jumps on touchdown. In the air only a fresh press is accepted.
      if (jump.StartedElapsedTime > vertical_->preGroundedJumpTime) return JumpResult::Invalid;
      return groundedJumpAvailable_ ? JumpResult::Grounded : JumpResult::Invalid;
    case engine::GroundState::UnstableGrounded:
      if (jump.StartedElapsedTime > vertical_->preGroundedJumpTime) return JumpResult::Invalid;
      return vertical_->canJumpOnUnstableGround ? JumpResult::Grounded : JumpResult::Invalid;
  }
  return JumpResult::Invalid;
}

void NormalMovement::ProcessJump(float dt) {
  ProcessRegularJump(dt);
  ProcessJumpDown(dt);
}

bool NormalMovement::ProcessRegularJump(float /*dt*/) {
  engine::CharacterActor* actor = Actor();
  if (actor->isGrounded()) {
    // Restored on every grounded step, before CanJump reads them below.
    groundedJumpAvailable_ = true;
    notGroundedJumpsLeft_ = vertical_->availableNotGroundedJumpsCount;
  }

  // While this window is open the method returns early, so no air jump can start until the window
  // closes.
  if (isAllowedToCancelJump_) {
    // A rising jump: released early, it loses part of its speed.
    if (!vertical_->cancelJumpOnRelease) return false;
    const BoolAction& jump = actions_.jump;
    // Time runs from the press. With limits of 0.1 and 0.3 s, a release at 0.05 s takes effect at
    // 0.1 s, and one after 0.3 s changes nothing.
    if (jump.StartedElapsedTime >= vertical_->cancelJumpMaxTime || actor->isFalling()) {
      isAllowedToCancelJump_ = false;
    } else if (!jump.value && jump.StartedElapsedTime >= vertical_->cancelJumpMinTime) {
      const engine::Vector3 velocity = actor->velocity();
      const engine::Vector3 along = engine::Vector3::Project(velocity, jumpDirection_);
      // Only the part along the jump direction shrinks: with a multiplier of 0.5, 8 m/s upwards
      // becomes 4 and the sideways speed stays.
      actor->SetVelocity(velocity - along * (1.f - vertical_->cancelJumpMultiplier));
      isAllowedToCancelJump_ = false;
    }
    return false;
  }

  const JumpResult result = CanJump();
  if (result == JumpResult::Invalid) return false;
  if (result == JumpResult::NotGrounded) {
    --notGroundedJumpsLeft_;
  } else {
    groundedJumpAvailable_ = false;
  }

  // Asked before ForceNotGrounded, while the actor still reports the ground it jumps from. A late
  // grounded jump made in the air is therefore announced as an air jump, with the count unchanged.
  if (actor->isGrounded()) {
    groundedJump_.Invoke(true);
  } else {
    notGroundedJump_.Invoke(notGroundedJumpsLeft_);
  }
  jumped_.Invoke();

  jumpDirection_ = SetJumpDirection();
  actor->ForceNotGrounded(3);
  engine::Vector3 velocity = actor->velocity();
  // Removes the old speed along the jump direction first, so each jump has the same strength:
  // falling at 5 m/s with a jump speed of 10 gives 10, not 5.
  velocity -= engine::Vector3::Project(velocity, jumpDirection_);
  velocity += jumpDirection_ * vertical_->jumpSpeed;
  actor->SetVelocity(velocity);

  // This one setting switches both the vibration and the jump sound.
  if (vibration) {
    if (vibration_) vibration_->Vibrate(VibrationType::ImpactMedium);
    if (sound_) sound_->PlaySE(SeActionJump, 1.0f);
  }
  if (vertical_->cancelJumpOnRelease) isAllowedToCancelJump_ = true;
  return true;
}

// Changes nothing itself. The caller stores the result, so a later release cuts speed along the
// axis the jump began with, even if the actor has tilted since.
engine::Vector3 NormalMovement::SetJumpDirection() { return Actor()->up(); }

// Uses the real crouched size, not the wish. CanJump refuses while crouch is wanted, so the same
// press normally drops the character without also making it jump.
bool NormalMovement::ProcessJumpDownAction() { return isCrouched_ && actions_.jump.Started; }

bool NormalMovement::ProcessJumpDown(float dt) {
  engine::CharacterActor* actor = Actor();
  // Dropping works only from stable ground on a one-way platform, and only on the matching tag
  // when the filter is on.
  if (!vertical_->canJumpDown || !actor->isStable() || !actor->isGroundOneWayPlatform()) return false;
  if (vertical_->filterByTag && actor->groundTag() != vertical_->jumpDownTag) return false;
  if (!ProcessJumpDownAction()) return false;
  JumpDown(dt);
  return true;
}

void NormalMovement::JumpDown(float dt) {
  engine::CharacterActor* actor = Actor();
  // A platform moving away from the character could catch it again within the step, so its travel
  // is added. At 2 m/s and 0.02 s that is 0.04, and with a drop distance of 0.05 the body moves
  // down 0.19 in all.
  const float extra = actor->isGroundRising() ? 0.f : actor->groundVelocity().magnitude() * dt;
  actor->ForceNotGrounded(3);
  actor->SetPosition(actor->position() - actor->up() * (vertical_->jumpDownDistance + 0.1f + extra));
  actor->SetVerticalVelocity(actor->verticalVelocity() - vertical_->jumpDownVerticalVelocity);
}

/* PLANAR MOVEMENT */

void NormalMovement::ProcessPlanarMovement(float dt) {
  engine::CharacterActor* actor = Actor();
  // A kinematic body is moved by others. The run wish, the speed limit and the respawn pose stay
  // as they were, too.
  if (actor->isKinematic()) return;
  const PlanarMovementParameters& planar = *planarMovementParameters;
  const engine::GroundState ground = actor->groundState();

  switch (ground) {
    case engine::GroundState::StableGrounded:
      currentMotion_ = {planar.stableGroundedAcceleration, planar.stableGroundedDeceleration};
      break;
    case engine::GroundState::UnstableGrounded:
      currentMotion_ = {planar.unstableGroundedAcceleration, planar.unstableGroundedDeceleration};
      break;
    case engine::GroundState::NotGrounded: {
      currentMotion_ = {planar.notGroundedAcceleration, planar.notGroundedDeceleration};
      if (reducedAirControlFlag_) {
        const float t = Now() - reducedAirControlInitialTime_;
        if (t <= reductionDuration_) {
          // With a duration of 0.5 s, 0.1 s after the start gives a scale of 0.2. A zero duration
          // would divide by zero, so it counts as full control.
          const float scale = reductionDuration_ > 0 ? t / reductionDuration_ : 1.f;
          currentMotion_.acceleration *= scale;
          currentMotion_.deceleration *= scale;
        } else {
          reducedAirControlFlag_ = false;
        }
      }
      break;
    }
  }
  float speedMultiplier = 1.f;
  if (materialController_ && materialComponent_) {
    const CharacterVolumeMultipliers volume = materialController_->CurrentVolume();
    const CharacterSurfaceMultipliers surface = materialController_->CurrentSurface();
    if (actor->isGrounded()) {
      // Surface and volume multiply: 0.5 from the ground and 0.8 from the volume leave 0.4 of the
      // rate. In the air only the volume changes the rates.
      currentMotion_.acceleration *= surface.accelerationMultiplier * volume.accelerationMultiplier;
      currentMotion_.deceleration *= surface.decelerationMultiplier * volume.decelerationMultiplier;
    } else {
      currentMotion_.acceleration *= volume.accelerationMultiplier;
      currentMotion_.deceleration *= volume.decelerationMultiplier;
    }
    speedMultiplier = surface.speedMultiplier * volume.speedMultiplier;
  }

  const engine::Vector2 movement = actions_.movement.value;
  engine::Vector3 direction;
  if (ignoreMovementReferenceRotation) {
    engine::Vector3 f = actor->forward();
    // Flattened against the world's up, so a tilted body still steers horizontally. Facing
    // straight up or down leaves nothing to normalize, and world forward stands in.
    f.y = 0;
    f = f.squaredLength() < kSqrEpsilon ? engine::Vector3::Forward() : f.normalized();
    const engine::Vector3 r = engine::Vector3::Cross(engine::Vector3::Up(), f);
    direction = r * movement.x + f * movement.y;
  } else if (auto* controller = StateController()) {
    direction = controller->InputMovementReference();
  }

  const engine::Vector3 planarVelocity = actor->planarVelocity();
  engine::Vector3 target;
  bool accelerate = false;
  switch (ground) {
    case engine::GroundState::NotGrounded: {
      // The take-off speed becomes the air limit, so a jump from a run at 9 m/s keeps 9 even if
      // the base limit is 6.
      if (wasGrounded_) currentPlanarSpeedLimit_ = std::max(planarVelocity.magnitude(), planar.baseSpeedLimit);
      // Input asking for less than the current speed brakes with the deceleration rate: half stick
      // at a limit of 6 asks for 3, which is below a current 5.
      accelerate = (direction * currentPlanarSpeedLimit_).squaredLength() >= planarVelocity.squaredLength();
      target = direction * speedMultiplier * currentPlanarSpeedLimit_;
      break;
    }
    case engine::GroundState::StableGrounded: {
      if (planar.runInputMode == InputMode::Toggle) {
        if (actions_.run.Started) wantToRun_ = !wantToRun_;
      } else {
        wantToRun_ = actions_.run.value;
      }
      if (wantToCrouch_ || !planar.canRun) wantToRun_ = false;
      // The crouched body decides, so a character that could not stand up stays slow even if run
      // is held.
      if (isCrouched_) {
        currentPlanarSpeedLimit_ = planar.baseSpeedLimit * crouchParameters.speedMultiplier;
      } else if (wantToRun_) {
        currentPlanarSpeedLimit_ = limits_->BoostSpeedLimit;
      } else {
        currentPlanarSpeedLimit_ = planar.baseSpeedLimit;
      }
      lastStableGroundPosition_ = actor->position();
      lastStableGroundRotation_ = actor->rotation();
      target = direction * currentPlanarSpeedLimit_ * speedMultiplier;
      // Any input uses the acceleration rate here, even when it slows the character from a run to
      // a walk. Only a released stick uses deceleration.
      accelerate = target.squaredLength() >= kSqrEpsilon;
      break;
    }
    case engine::GroundState::UnstableGrounded: {
      currentPlanarSpeedLimit_ = planar.baseSpeedLimit;
      accelerate = (direction * currentPlanarSpeedLimit_).squaredLength() >= planarVelocity.squaredLength();
      target = direction * speedMultiplier * currentPlanarSpeedLimit_;
      break;
    }
  }
  const float rate = accelerate ? currentMotion_.acceleration : currentMotion_.deceleration;
  // The velocity moves towards the target by at most rate * dt and never past it: a rate of 50
  // over 0.02 s changes it by up to 1 m/s.
  actor->SetPlanarVelocity(engine::Vector3::MoveTowards(planarVelocity, target, rate * dt));
}

/* LOOKING DIRECTION */

void NormalMovement::UpdateLookingDirectionTarget() {
  engine::CharacterActor* actor = Actor();
  auto* controller = StateController();
  const LookingDirectionParameters& looking = lookingDirectionParameters;
  switch (looking.lookingDirectionMode) {
    case LookingDirectionMode::Movement: {
      LookingDirectionMovementSource source = looking.notGroundedLookingDirectionMode;
      // Stable is tested before grounded, because an actor on stable ground passes both tests.
      if (actor->isStable()) {
        source = looking.stableGroundedLookingDirectionMode;
      } else if (actor->isGrounded()) {
        source = looking.unstableGroundedLookingDirectionMode;
      }
      if (source == LookingDirectionMovementSource::Input) {
        const engine::Vector3 input = controller ? controller->InputMovementReference() : engine::Vector3();
        // Without input the character keeps its present facing instead of turning to a zero
        // direction.
        targetLookingDirection_ = input.squaredLength() < kSqrEpsilon ? actor->forward() : input;
      } else {
        const engine::Vector3 planar = engine::Vector3::ProjectOnPlane(actor->planarVelocity(), actor->up());
        targetLookingDirection_ = planar.squaredLength() < kSqrEpsilon ? actor->forward() : planar;
      }
      break;
    }
    case LookingDirectionMode::ExternalReference:
      if (controller) targetLookingDirection_ = controller->MovementReferenceForward();
      break;
    case LookingDirectionMode::Target: {
      // Along the ground only: a target above the feet (the first-person view's point in
      // front of the eyes) would otherwise tip the body over, and with it the eyes.
      engine::Transform* target = looking.target.Get();
      const engine::Vector3 to =
          target ? engine::Vector3::ProjectOnPlane(target->position() - actor->position(), actor->up()) : engine::Vector3();
      // A target directly above or below gives zero, which makes HandleLookingDirection leave the
      // rotation alone.
      targetLookingDirection_ = to.magnitude() < kTargetEpsilon ? engine::Vector3() : to.normalized();
      break;
    }
  }
}

void NormalMovement::HandleLookingDirection(float dt) {
  if (!lookingDirectionParameters.changeLookingDirection) return;
  engine::CharacterActor* actor = Actor();
  UpdateLookingDirectionTarget();
  const engine::Vector3 target = targetLookingDirection_;
  if (target.squaredLength() < kSqrEpsilon) return;
  const engine::Vector3 up = actor->up();
  engine::Vector3 forward = actor->forward();
  // Facing exactly away, the turn would have no side: take one by a degree of yaw.
  if (std::fabs(engine::Vector3::Angle(forward, target) - 180.f) <= 0.5f) {
    forward = engine::Quaternion::AngleAxis(1.f, up) * forward;
  }
  const engine::Quaternion full = engine::Quaternion::FromToRotation(forward, target);
  // Takes a share of the remaining angle, so the turn slows as it closes in: at speed 10 and 0.02
  // s the share is 0.2, and 90 degrees shrinks to 72, then 57.6.
  const engine::Quaternion step =
      engine::Quaternion::Slerp(engine::Quaternion::Identity(), full, lookingDirectionParameters.speed * dt);
  const engine::Vector3 turned = step * forward;
  if (turned.squaredLength() < kSqrEpsilon) return;
  actor->SetRotation(engine::Quaternion::LookRotation(turned, up));
}

/* ANIMATOR */

void NormalMovement::RefreshAnimatorParameters() {
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  const engine::AnimatorController* current = animator ? animator->controller().get() : nullptr;
  // The parameters are looked up again only when the animator's controller changes, for example
  // after a motion set replaces it. Otherwise the stored flags are reused each step.
  if (current == parametersOf_) return;
  parametersOf_ = current;
  auto has = [animator](const std::string& name, engine::AnimatorParameterType type) {
    return animator && animator->HasParameter(name, type);
  };
  hasGrounded_ = has(groundedParameter, engine::AnimatorParameterType::Bool);
  hasStable_ = has(stableParameter, engine::AnimatorParameterType::Bool);
  hasHorizontalAxis_ = has(horizontalAxisParameter, engine::AnimatorParameterType::Float);
  hasVerticalAxis_ = has(verticalAxisParameter, engine::AnimatorParameterType::Float);
  hasHeight_ = has(heightParameter, engine::AnimatorParameterType::Float);
  hasVerticalSpeed_ = has(verticalSpeedParameter, engine::AnimatorParameterType::Float);
  hasPlanarSpeed_ = has(planarSpeedParameter, engine::AnimatorParameterType::Float);
}

void NormalMovement::PreCharacterSimulation(float /*dt*/) {
  engine::CharacterActor* actor = Actor();
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  if (!actor || !animator) return;
  RefreshAnimatorParameters();
  // Parameters the controller lacks are skipped: the animator would warn about each, every step.
  if (hasGrounded_) animator->SetBool(groundedParameter, actor->isGrounded());
  if (hasStable_) animator->SetBool(stableParameter, actor->isStable());
  // The axes carry the raw stick input, not the world direction or the real speed.
  if (hasHorizontalAxis_) animator->SetFloat(horizontalAxisParameter, actions_.movement.value.x);
  if (hasVerticalAxis_) animator->SetFloat(verticalAxisParameter, actions_.movement.value.y);
  if (hasHeight_) animator->SetFloat(heightParameter, actor->bodySize().y);
}

void NormalMovement::PostCharacterSimulation(float /*dt*/) {
  engine::CharacterActor* actor = Actor();
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  if (!actor || !animator) return;
  RefreshAnimatorParameters();
  // Local speed along the body's own up axis, so it stays right for a tilted character.
  if (hasVerticalSpeed_) animator->SetFloat(verticalSpeedParameter, actor->localVelocity().y);
  if (planarMovementParameters->updatePlanarSpeedParameter && hasPlanarSpeed_) {
    animator->SetFloat(planarSpeedParameter, actor->planarVelocity().magnitude());
  }
}

}  // namespace hv
