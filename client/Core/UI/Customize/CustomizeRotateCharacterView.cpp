/*
 * Puts two avatar previews on top of one shared base view. The customise preview ties the avatar's
 * skin events to the base's loading state and holds back the base's frame and drag steps while the
 * item handle is dragged. The shop preview places its avatar and corrects its scale before the
 * base steps run. Constructor or SetPlayer must come before the start step, which uses their
 * references to subscribe or to place the avatar.
 */
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void CustomizeRotateCharacterView::Constructor(engine::CharacterActor* characterActor,
                                               LocalPlayerCustomize* localPlayerCustomize) {
  playerTransform_ = characterActor ? &characterActor->object().transform() : nullptr;
  localPlayerCustomize_ = localPlayerCustomize;
}

void CustomizeRotateCharacterView::StartStep() {
  RotateCharacterViewBase::StartStep();
  if (auto* customize = localPlayerCustomize_.Get()) {
    customize->OnRequestUpdateSkin().Subscribe([this](engine::Unit) { StartLoading(); }).AddTo(this);
    customize->OnUpdateSkinAfterItemEquip().Subscribe([this](engine::Unit) { EndLoading(); }).AddTo(this);
  }
}

void CustomizeRotateCharacterView::FrameStep() {
  if (!HandleDragged()) RotateCharacterViewBase::FrameStep();
}

void CustomizeRotateCharacterView::OnDrag(engine::PointerEventData& e) {
  if (!HandleDragged()) RotateCharacterViewBase::OnDrag(e);
}

void ShopRotateCharacterView::SetPlayer(engine::Transform* playerTransform, PlayerCustomize* playerCustomize) {
  playerTransform_ = playerTransform;
  playerCustomize_ = playerCustomize;
}

void ShopRotateCharacterView::StartStep() {
  if (auto* player = playerTransform_.Get()) player->SetPosition(playerPosition);
  RotateCharacterViewBase::StartStep();
}

void ShopRotateCharacterView::FrameStep() {
  // False stops the scale correction as well as the base's frame step.
  if (!CanUpdate) return;
  if (auto* player = playerTransform_.Get()) {
    // A world scale of 1 under a scaled UI parent.
    const engine::Transform* parent = player->parent();
    const engine::Vector3 s = parent ? parent->worldScale() : engine::Vector3::One();
    // The reciprocal cancels the parent: a parent axis at 2 gives a local 0.5, so 1 in the world.
    // A zero axis keeps 1 instead of dividing by zero.
    player->SetLocalScale({s.x != 0.f ? 1.f / s.x : 1.f, s.y != 0.f ? 1.f / s.y : 1.f, s.z != 0.f ? 1.f / s.z : 1.f});
  }
  RotateCharacterViewBase::FrameStep();
}

}  // namespace hv
