#include "Core/Players/Player/OnlinePlayerTemplate.h"

#include "Core/Players/Player/OnlinePlayerLifetimeScope.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Emote/EmotePlayer.h"
#include "Core/Players/Face/Blink.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Face/GazeController.h"
#include "Core/Players/Online/OnlinePlayerParts.h"
#include "Core/Players/Player/LabelPositionConstraint.h"
#include "Core/Players/Player/PlayerEffects.h"
#include "Core/Players/Player/PlayerLabelAdjuster.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "engine/Render/ParticleRenderer.h"
#include "engine/Animation/Animator.h"

namespace hv {

std::shared_ptr<engine::AnimatorController> EmoteStateAnimatorController() {
  auto controller = std::make_shared<engine::AnimatorController>("EmoteState");
  // Each emote overrides the two slots with its own clips.
  controller->AddState(EmotePlayer::EmoteStateName,
                       std::make_shared<engine::AnimationClip>(EmotePlayer::DefaultClipName, 1.f, true));
  controller->AddState(EmotePlayer::IntroStateName,
                       std::make_shared<engine::AnimationClip>(EmotePlayer::DefaultIntroClipName, 1.f));
  controller->SetDefaultState(EmotePlayer::EmoteStateName);
  return controller;
}

namespace {

// The face: expressions the peer's records set, blinking and gaze, joined per copy.
void AddOnlinePlayerFace(engine::SceneObject* root) {
  root->AddComponent<ExpressionController>();
  root->AddComponent<ExpressionReceiver>();
  root->AddComponent<VRMBlink>();
  root->AddComponent<BlinkController>();
  root->AddComponent<GazeController>();
}

// The label held above the head, the rim light and the status effects (found by name).
void AddOnlinePlayerViews(engine::SceneObject* root) {
  root->AddComponent<PlayerLabelAdjuster>();
  root->AddComponent<PlayerRimLight>()->SetUpPlayerTemplate();
  root->AddComponent<PlayerEffects>();
}

}  // namespace

engine::SceneObject* CreateOnlinePlayerTemplate(engine::SceneObject* parent,
                                                std::shared_ptr<RemoteMovementParameters> movement,
                                                const std::function<void(engine::SceneObject&)>& addParts) {
  auto* root = engine::SceneObject::Create("OnlinePlayer", parent);
  // Inactive: nothing of the template runs, and each copy builds its scope when shown.
  root->SetActive(false);
  root->AddComponent<OnlinePlayerState>();
  root->AddComponent<OnlinePlayer>();
  root->AddComponent<OnlinePlayerAction>();
  root->AddComponent<OnlinePlayerAnimation>();
  root->AddComponent<OnlinePlayerStatusManager>();
  root->AddComponent<OnlinePlayerCube>();
  // Each copy dresses its avatar under the pivot.
  root->AddComponent<OnlinePlayerAvatar>();
  AddOnlinePlayerFace(root);
  auto* pivot = engine::SceneObject::Create(OnlinePlayerState::kPivotName, root);
  pivot->AddComponent<engine::Animator>();
  for (const char* hidden : {OnlinePlayer::kStatusUIName, OnlinePlayer::kGetItemEffectName}) {
    engine::SceneObject::Create(hidden, root)->SetActive(false);
  }
  // The status effects: looping particles the status manager starts and lets run out.
  for (const char* status : {OnlinePlayerStatusManager::kPoisonEffectName, OnlinePlayerStatusManager::kFireEffectName}) {
    auto* effect = engine::SceneObject::Create(status, root);
    auto* particles = effect->AddComponent<engine::ParticleRenderer>();
    particles->SetPlayOnAwake(false);
    particles->SetLooping(true);
    particles->Stop();
    effect->SetActive(false);
  }
  if (auto* label = root->transform().Find(OnlinePlayerParts::kLabelName)) {
    label->object().AddComponent<LabelPositionConstraint>();
  }
  AddOnlinePlayerViews(root);
  if (addParts) addParts(*root);
  // After the avatar, the face and the views: it joins them on each copy.
  root->AddComponent<OnlinePlayerParts>()->SetEmoteAnimatorController(EmoteStateAnimatorController());
  root->AddComponent<OnlinePlayerLifetimeScope>()->SetMovementParameters(std::move(movement));
  return root;
}

}  // namespace hv
