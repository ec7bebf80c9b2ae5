/*
 * Wires the components of one player copy to each other in two stages. OnCreate links face, label
 * and rim light, using the pivot and the customizer as the shared pieces; OnStart passes on the
 * emote controller, which needs the animation component to be constructed first.
 */
#include "Core/Players/Online/OnlinePlayerParts.h"

#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Face/Blink.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Face/GazeController.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Player/LabelPositionConstraint.h"
#include "Core/Players/Player/PlayerLabelAdjuster.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "engine/Animation/Animator.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void OnlinePlayerParts::OnCreate() {
  engine::Transform* pivot = transform().Find(OnlinePlayerState::kPivotName);
  auto* face = GetComponent<ExpressionController>();
  if (face) face->pivot = engine::Ref<engine::Transform>(pivot);
  // Without an expression controller this Ref is empty, and the animation's face reset then does
  // nothing.
  engine::Ref<ExpressionController> faceRef(face);
  if (auto* receiver = GetComponent<ExpressionReceiver>()) receiver->expressionController = faceRef;
  if (auto* animation = GetComponent<OnlinePlayerAnimation>()) animation->expressionController = faceRef;

  auto* avatar = GetComponent<OnlinePlayerAvatar>();
  PlayerCustomize* customize = avatar ? avatar->Customize() : nullptr;
  if (auto* blink = GetComponent<BlinkController>()) {
    blink->vrmBlink = engine::Ref<VRMBlink>(GetComponent<VRMBlink>());
    if (customize) blink->Construct(customize);
  }
  if (auto* gaze = GetComponent<GazeController>()) {
    gaze->playerPivotTransform = engine::Ref<engine::Transform>(pivot);
    if (customize) gaze->Construct(customize);
  }

  engine::Transform* label = transform().Find(kLabelName);
  auto* adjuster = GetComponent<PlayerLabelAdjuster>();
  // The label is held relative to the pivot, so adjuster, label and pivot must all exist.
  if (adjuster && label && pivot) {
    adjuster->SetParts(label, pivot, label->object().GetComponent<LabelPositionConstraint>(),
                       pivot->object().GetComponent<engine::Animator>());
    if (customize) adjuster->Inject(customize);
  }

  if (auto* rim = GetComponent<PlayerRimLight>(); rim && customize) {
    engine::Ref<PlayerRimLight> rimRef(rim);
    // The subscription is tied to this component, not to the rim light, so the callback holds a
    // Ref and checks it at each skin change. The list is cleared before Init so that the former
    // skin's materials do not stay in it.
    customize->OnSkinChangedObservable()
        .Subscribe([rimRef](const std::string&) {
          if (auto* r = rimRef.Get()) {
            r->ClearMaterialList();
            r->Init();
          }
        })
        .AddTo(this);
  }
}

void OnlinePlayerParts::OnStart() {
  // With no controller set, no emote player is made and emote requests only reset the face.
  if (!emoteController_) return;
  if (auto* animation = GetComponent<OnlinePlayerAnimation>()) {
    animation->SetEmoteAnimatorController(emoteController_, clips_);
  }
}

}  // namespace hv
