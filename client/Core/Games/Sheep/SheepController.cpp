/*
 * Runs one sheep as a small state machine that turns contacts and elapsed time into events and
 * looks. Activate, SetStateToShop and SetStateToGrabbed set the state together with the physics,
 * collider or animation it needs. Solid contacts go through PlayerTouched, which emits either a
 * purchase offer or wool, while trigger contacts only announce the player's coming and going.
 * OnUpdate runs the regrowth and the idle or walk timers. Parts are looked up on each use, and a
 * missing body, collider, animator or wool is skipped.
 */
#include "Core/Games/Sheep/SheepController.h"

#include "Core/Records/MasterAssets/SheepMasterData.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <string>

namespace hv {

engine::RigidBody* SheepController::Rb() const { return object().GetComponent<engine::RigidBody>(); }
engine::Collider* SheepController::SelfCollider() const { return object().GetComponent<engine::Collider>(); }
engine::Animator* SheepController::SheepAnimator() const {
  return object().GetComponentInChildren<engine::Animator>(true);
}
engine::SceneObject* SheepController::WoolObject() const {
  engine::Transform* wool = transform().Find(kWoolName);
  return wool ? &wool->object() : nullptr;
}

// Writes both flags as opposites, so the animator is not left with walk and idle set together.
void SheepController::SetAnimation(bool walk) {
  if (engine::Animator* animator = SheepAnimator()) {
    animator->SetBool(std::string(SheepMasterData::AnimationParameter_Walk), walk);
    animator->SetBool(std::string(SheepMasterData::AnimationParameter_Idle), !walk);
  }
}

void SheepController::SetWoolVisible(bool visible) {
  if (engine::SceneObject* wool = WoolObject()) wool->SetActive(visible);
}

// Clears any regrowth in progress, so a sheep shorn just before can give wool again at once.
void SheepController::Activate() {
  stateChangeTimer_ = StateChangeInterval;
  currentState_ = SheepState::Idle;
  if (engine::RigidBody* rb = Rb()) {
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
  }
  object().SetActive(true);
  if (engine::Collider* collider = SelfCollider()) collider->SetEnabled(true);
  SetWoolVisible(true);
  isRecovering_ = false;
  SetAnimation(false);
}

void SheepController::SetStateToShop() {
  currentState_ = SheepState::Shop;
  if (engine::RigidBody* rb = Rb()) {
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
  }
  SetWoolVisible(true);
  if (engine::Collider* collider = SelfCollider()) collider->SetEnabled(true);
  SetAnimation(true);
}

void SheepController::SetStateToGrabbed(engine::Transform& bone) {
  if (engine::RigidBody* rb = Rb()) {
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    rb->SetVelocity({});
  }
  // With a zero local position and identity rotation, the sheep sits exactly on the bone wherever
  // it stood before.
  transform().SetParent(&bone, false);
  transform().SetLocalPosition({});
  transform().SetLocalRotation(engine::Quaternion::Identity());
  currentState_ = SheepState::Grabbed;
  if (engine::Collider* collider = SelfCollider()) collider->SetEnabled(false);
}

void SheepController::PlayerTouched() {
  // Checked before slot and regrowth, so a sheep on sale is offered to a player of whatever slot.
  if (currentState_ == SheepState::Shop) {
    onBuySheep_.OnNext(sheepData_);
    return;
  }
  if (isRecovering_ || localPlayerSlot_ != sheepData_.slotNumber) return;
  recoverTimer_ = RecoverTime;
  SetWoolVisible(false);
  // Set before the event goes out, so a repeated touch pays nothing: wool worth 2 touched twice
  // pays 2, not 4.
  isRecovering_ = true;
  onGetWool_.OnNext(sheepData_.woolValue);
}

void SheepController::OnCollisionBegin(const engine::Collision& collision) {
  if (collision.collider != nullptr && collision.collider->object().HasTag(kPlayerTag)) PlayerTouched();
}

void SheepController::OnTriggerBegin(engine::Collider& other) {
  if (other.object().HasTag(kPlayerTag)) onTouchBegin_.OnNext(engine::Unit{});
}

void SheepController::OnTriggerEnd(engine::Collider& other) {
  if (other.object().HasTag(kPlayerTag)) onTouchEnd_.OnNext(engine::Unit{});
}

void SheepController::OnUpdate() {
  // On the belt both timers stand still, which keeps the walk animation from being switched to
  // idle.
  if (currentState_ == SheepState::Shop) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (isRecovering_) {
    recoverTimer_ -= dt;
    if (recoverTimer_ <= 0) {
      SetWoolVisible(true);
      isRecovering_ = false;
    }
  }
  stateChangeTimer_ -= dt;
  if (stateChangeTimer_ <= 0) {
    // Only how the sheep looks: nobody else needs the same draw.
    currentState_ = engine::Random::value() > 0.5f ? SheepState::Move : SheepState::Idle;
    if (currentState_ == SheepState::Move) SetAnimation(true);
    else SetAnimation(false);
    stateChangeTimer_ = engine::Random::Range(1.0f, 2.0f);
  }
}

}  // namespace hv
