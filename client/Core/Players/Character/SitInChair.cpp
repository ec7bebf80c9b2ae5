/*
 * Seats a character on a chair and gives everything back when it stands up. Entering switches off
 * the body collider, blocks respawning, turns the character and works out the seat point; each
 * update then glides towards that point, and the exit check queues the return to NormalMovement.
 * seated_ ties these steps together: it is set only when a chair was there on entering, and both
 * the glide and the give-back do nothing without it. An update that finds the character too far
 * away only raises isExit_, which the exit check reads and clears for characters that are not AI.
 */
#include "Core/Players/Character/SitInChair.h"

#include "Core/Players/AI/CharacterAIBehaviour.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Player/EmoteController.h"

#include "Base/ServiceLocator.h"

#include "engine/Animation/Animator.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Scalar.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hv {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
// bytes in a name would give where char is signed. "LeftHip" and "HIPS" both match.
bool NameHasHip(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("hip") != std::string::npos;
}

// Results travel through the found reference, which stays untouched when nothing matches, so the
// caller must set it to null first. The name of the starting transform itself is not tested.
void SearchHip(engine::Transform& parent, engine::Transform*& found) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (NameHasHip(child->object().name())) {
      found = child;
    } else {
      SearchHip(*child, found);
    }
  }
}

}  // namespace

void SitInChair::OnCreate() {
  CharacterState::OnCreate();
  stateType_ = StateType::SitInChair;
}

void SitInChair::OnStart() {
  CharacterState::OnStart();
  characterBrain_ = engine::Ref<CharacterBrain>(Brain());
  // A controller assigned beforehand is kept; the search only fills an empty reference.
  if (!emoteController) {
    engine::Transform& character = CharacterTransform();
    emoteController = engine::Ref<EmoteController>(character.object().GetComponentInChildren<EmoteController>(true));
  }
}

void SitInChair::OnDestroy() {
  // A character destroyed while still seated never reaches ExitBehaviour, so the respawn block has
  // to be lifted here.
  GiveBack(true);
  CharacterState::OnDestroy();
}

engine::Transform& SitInChair::CharacterTransform() { return Actor() ? Actor()->transform() : transform(); }

bool SitInChair::IsAI() const {
  const CharacterBrain* brain = characterBrain_.Get();
  return brain && brain->IsAI();
}

engine::Transform* SitInChair::FindHip(engine::Transform& character) {
  engine::Transform* found = nullptr;
  SearchHip(character, found);
  return found;
}

// Tries three sources in order: the bone found by name on entering, the humanoid hips, then half
// the body height. A body 1.8 high gives 0.9 and is not small. With neither hip nor actor the
// height is 0, which counts as small.
void SitInChair::HipMeasure(float& height, bool& small) {
  engine::Transform& root = CharacterTransform();
  engine::Transform* hip = hipPosition_.Get();
  if (!hip) {
    // Models that name no bone "hip": the humanoid hips, else half the body.
    auto* controller = StateController();
    engine::Animator* animator = controller ? controller->Animator() : nullptr;
    if (animator && animator->isHuman()) hip = animator->GetBoneTransform(engine::HumanoidBone::Hips);
  }
  if (hip) {
    height = hip->position().y - root.position().y;
    // This is the full distance rather than the height, so a hip set off sideways from the root
    // counts too.
    small = engine::Vector3::Distance(hip->position(), root.position()) <= SmallCharacterDistance;
    return;
  }
  const engine::CharacterActor* actor = Actor();
  height = actor ? actor->bodySize().y * 0.5f : 0.f;
  small = height <= SmallCharacterDistance;
}

void SitInChair::EnterBehaviour(float /*dt*/, CharacterState* /*fromState*/) {
  engine::Component* chair = Chair();
  // Forced here without a chair: nothing to sit on; the exit check lets it go.
  if (!chair) return;
  // Set before anything is taken, since GiveBack returns the collider and the respawn block only
  // while this is true.
  seated_ = true;
  SetSitInAction(true);
  engine::CharacterActor* actor = Actor();
  if (actor) {
    if (auto* body = actor->bodyCollider()) body->SetEnabled(false);
    actor->SetVelocity(engine::Vector3::Zero());
  }
  respawn_->SetRespawnAvailable(false, NormalMovement::RespawnAvailableFilters::SitInChair);

  engine::Transform& character = CharacterTransform();
  // Must come before HipMeasure, which reads hipPosition_.
  hipPosition_ = engine::Ref<engine::Transform>(FindHip(character));

  const engine::Transform& seat = chair->transform();
  engine::Vector3 euler = seat.eulerDegrees();
  // Half a turn about the vertical axis relative to the seat; the seat's other two angles are
  // kept.
  euler.y += 180.f;
  const engine::Quaternion facing = engine::Quaternion::Euler(euler);
  if (actor) {
    actor->SetRotation(facing);
  } else {
    character.SetRotation(facing);
  }

  const engine::Vector3 p = seat.position();
  // This type uses the chair's origin as it is, with no forward shift or hip correction.
  if (animationType == AnimationType::Sit) {
    sitInPosition_ = p;
    return;
  }
  const engine::Vector3 f = transform().forward();
  float hipHeight = 0;
  bool small = false;
  HipMeasure(hipHeight, small);
  float x = p.x + PosOffsetXZ * f.x;
  float z = p.z + PosOffsetXZ * f.z;
  if (small) {
    x += SmallCharacterXYOffset * f.x;
    z += SmallCharacterXYOffset * f.z;
  }
  // With a hip height of 0.9 the point lies 0.54 below the chair's origin and 0.3 along the
  // forward direction. For a small character the negative extra offset shortens that shift to 0.2.
  sitInPosition_ = {x, p.y - SitOffset * hipHeight, z};
}

void SitInChair::UpdateBehaviour(float dt) {
  if (!seated_) return;
  engine::CharacterActor* actor = Actor();
  engine::Transform& character = CharacterTransform();
  const engine::Vector3 at = actor ? actor->position() : character.position();
  if (engine::Vector3::Distance(at, sitInPosition_) > LocalPlayerExitDistance) {
    isExit_ = true;
    return;
  }
  // Covers a share of the remaining way each frame: 0.2 of it at dt 0.02, all of it from dt 0.1
  // on. The clamp keeps a long frame from overshooting, as the lerp itself does not limit its
  // factor.
  const engine::Vector3 next = engine::Vector3::LerpUnclamped(at, sitInPosition_, engine::math::Clamp01(10.f * dt));
  if (actor) {
    actor->SetVelocity(engine::Vector3::Zero());
    actor->SetPosition(next);
  } else {
    character.SetPosition(next);
  }
}

void SitInChair::CheckExitTransition() {
  auto* controller = StateController();
  if (!controller) return;
  auto* normal = controller->GetState("NormalMovement");
  // AI characters leave by distance alone, at 0.5 rather than 2; their jump, movement and sit
  // actions are not looked at here.
  if (IsAI()) {
    if (engine::Vector3::Distance(transform().position(), sitInPosition_) >= OnlinePlayerExitDistance) {
      controller->EnqueueTransition(normal);
      SetSitInAction(false);
    }
    return;
  }
  CharacterActions actions;
  if (const CharacterBrain* brain = characterBrain_.Get()) {
    actions = brain->GetCharacterActions();
  } else {
    // Without a brain there is no input to read, so only isExit_ is meant to end the sitting.
    actions.InitializeActions();
  }
  if (actions.jump.Started || actions.movement.Detected() || actions.sitIn.Canceled || isExit_) {
    controller->EnqueueTransition(normal);
    SetSitInAction(false);
    isExit_ = false;
  }
}

void SitInChair::ExitBehaviour(float /*dt*/, CharacterState* /*toState*/) {
  // GiveBack comes before Leave, which drops the chair and the permission; sitting again then
  // needs a new SetCanSit.
  GiveBack(false);
  Leave();
  hipPosition_ = {};
}

void SitInChair::GiveBack(bool destroying) {
  // Makes a second call harmless, for example when the object is destroyed after a normal exit.
  if (!seated_) return;
  seated_ = false;
  if (engine::CharacterActor* actor = Actor()) {
    // Standing up where the seat put it: without the teleport the actor would ride its
    // ground anchor from before sitting back to where it stood then.
    actor->SetVelocity(engine::Vector3::Zero());
    actor->Teleport(actor->position());
    if (auto* body = actor->bodyCollider()) body->SetEnabled(true);
  }
  // Destroyed at exit, after the app's services: looked up late then, never made again.
  RespawnAvailability* respawn = destroying ? ServiceLocator::TryGet<RespawnAvailability>() : respawn_;
  if (respawn) respawn->SetRespawnAvailable(true, NormalMovement::RespawnAvailableFilters::SitInChair);
}

void SitInChair::SetSitInAction(bool isPlay) {
  if (IsAI()) {
    if (auto* ai = characterAIBehaviour.Get()) ai->characterActions.sitIn.value = isPlay;
    return;
  }
  if (animationType == AnimationType::SitChair) {
    if (auto* brain = characterBrain_.Get()) {
      // The whole action set is read, changed in one field and written back, so that the other
      // actions keep their values.
      CharacterActions actions = brain->GetCharacterActions();
      actions.sitIn.value = isPlay;
      brain->SetAction(actions);
    }
    return;
  }
  if (auto* emotes = emoteController.Get(); emotes && emotes->CurrentEmoteId() != kSitEmoteId) {
    emotes->Play(kSitEmoteId, true);
  }
}

}  // namespace hv
