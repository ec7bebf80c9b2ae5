/*
 * Takes a pick-up through being taken, hidden and shown again. A touch by the local player and a
 * timed distance check on remote players both lead to HideThenShow, which hides the visual, waits
 * and calls SetActiveFieldItem, and that starts the rise in Reappear. IsGettable guards both ways
 * in: it refuses an item that did not register at its start, and the cooldown flag keeps one item
 * from being taken twice. Only the local way raises the repository's count.
 */
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"

#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Physics/Collider.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenSequence.h"

namespace hv {

namespace {
constexpr int32_t kPickUpSE = 49;
}  // namespace

// A copy starts unregistered, with its own visual object found again at its start.
FieldItemGimmick::FieldItemGimmick(const FieldItemGimmick& other)
    : CharacterDetector(other), number_(other.number_), enableGimmick_(other.enableGimmick_) {}

bool FieldItemGimmick::CanBeObtainedByOnlinePlayer() {
  return FieldItemRepository::GetInstance()->CanBeObtainedByOnlinePlayer();
}
void FieldItemGimmick::SetCanBeObtainedByOnlinePlayer(bool can) {
  FieldItemRepository::GetInstance()->SetCanBeObtainedByOnlinePlayer(can);
}

void FieldItemGimmick::OnStart() {
  GetItemHandler* handler = getItemHandler_.Get();
  if (!handler) {
    engine::Debug::LogWarning("FieldItemGimmick {}: no item handler in the area; the item stays inert", name());
    return;
  }
  // Registration comes before any change to the scene, so an item whose number is refused leaves
  // its node as it was.
  if (!handler->RegisterFieldItemGimmick(number_, this)) return;
  registered_ = true;
  engine::Transform* node = transform().parent();
  if (!node) return;
  if (const auto* box = node->object().GetComponent<engine::BoxCollider>()) {
    // The trigger sits on this object, not on the visual, so hiding the visual does not remove it;
    // a 1 x 2 x 1 box gives 1.5 x 3 x 1.5.
    auto* trigger = object().AddComponent<engine::BoxCollider>();
    trigger->SetSize(box->size() * ColliderScaleOffset);
    trigger->SetCenter(box->center());
    trigger->SetTrigger(true);
  }
  // Swap places: this object takes the node's place, the node becomes its child.
  engine::Transform* nodeParent = node->parent();
  transform().SetParent(nodeParent, true);
  // The rotation is cleared before the node is adopted, so the node keeps its world pose and the
  // home pose stored below is measured from an upright parent.
  transform().SetRotation(engine::Quaternion::Identity());
  node->SetParent(&transform(), true);
  fieldItemObject_ = &node->object();
  repository_->SetFieldItemObject(&node->object());
  itemOriginalPosition_ = node->localPosition();
  itemOriginalRotation_ = node->localRotation();
}

bool FieldItemGimmick::IsGettable() const {
  const engine::SceneObject* item = fieldItemObject_.Get();
  return registered_ && !isCooldown_ && item && item->IsActiveInHierarchy() && enableGimmick_;
}

void FieldItemGimmick::ProcessEnterAction(ICharacterActor&) {
  if (!IsGettable()) return;
  sound_->PlaySE(kPickUpSE, 1.f);
  vibration_->Vibrate(VibrationType::ImpactHeavy);
  // The count goes up before the handler announces the number, so a listener that reads the count
  // finds this item included.
  repository_->GetItem();
  if (GetItemHandler* handler = getItemHandler_.Get()) {
    handler->PlayGetItemEffect();
    handler->GetFieldItem(number_);
  }
  HideThenShow().Forget();
}

void FieldItemGimmick::OnUpdate() {
  elapsedTime_ += static_cast<float>(engine::Time::deltaTime());
  if (elapsedTime_ < UpdateInterval) return;
  // Subtracting keeps the remainder: 0.35 s leaves 0.05 s towards the next check.
  elapsedTime_ -= UpdateInterval;
  if (!IsGettable() || !CanBeObtainedByOnlinePlayer()) return;
  // No remote-player table (outside a room): nobody else takes items.
  auto* online = ServiceLocator::TryGet<IOnlineUsersManager>();
  if (!online) return;
  const engine::Vector3 here = transform().position();
  for (IOnlinePlayer* player : online->OnlinePlayers()) {
    if (!player || (player->AvatarPosition() - here).magnitude() > CollisionDistance) continue;
    if (GetItemHandler* handler = getItemHandler_.Get()) handler->OnItemObtainedByOnlinePlayer(number_);
    player->PlayGetItemEffect();
    HideThenShow().Forget();
    return;
  }
}

engine::Task<void> FieldItemGimmick::HideThenShow() {
  if (engine::SceneObject* item = fieldItemObject_.Get()) item->SetActive(false);
  isCooldown_ = true;
  auto wait = engine::DelaySeconds(repository_->ItemRespawnTime(), DestroyToken());
  co_await wait;
  SetActiveFieldItem(true);
  // SetActiveFieldItem returns early for a switched-off item, so the flag is cleared here too;
  // such an item stays hidden and IsGettable still refuses it.
  isCooldown_ = false;
}

void FieldItemGimmick::SetActiveFieldItem(bool isActive) {
  if (isActive && !enableGimmick_) return;
  if (engine::SceneObject* item = fieldItemObject_.Get()) item->SetActive(isActive);
  if (!isActive) return;
  Reappear();
  isCooldown_ = false;
}

void FieldItemGimmick::Reappear() {
  engine::SceneObject* item = fieldItemObject_.Get();
  if (!item) return;
  engine::Transform& t = item->transform();
  auto& tweens = engine::TweenManager::Current();
  // Other tweens on the visual would fight the rise, so the playing ones are held until it ends;
  // one that was already paused is not noted and so is not started afterwards.
  for (const auto& tween : tweens.TweensOf(&t)) {
    if (!tween->IsPlaying()) continue;
    tween->Pause();
    pausedTweens_.push_back(tween);
  }
  const engine::Vector3 up = transform().up();
  // Undoing this object's rotation on its own up vector gives the local Y axis, so the visual
  // starts half a turn away from its home rotation about that axis.
  t.SetLocalRotation(engine::Quaternion::AngleAxis(180.f, engine::Quaternion::Inverse(transform().rotation()) * up) *
                     itemOriginalRotation_);
  t.SetLocalPosition(itemOriginalPosition_ - engine::Vector3(0, MoveDistance, 0));
  auto rise = engine::TweenLocalMove(t, itemOriginalPosition_, MoveDuration);
  rise->SetEase(engine::Ease::Linear);
  auto turn = engine::TweenLocalRotation(t, itemOriginalRotation_, RotationDuration);
  turn->SetEase(engine::Ease::Linear);
  auto sequence = engine::TweenSequence::Create();
  sequence->Append(rise).Join(turn);
  // The parts are linear so that the easing acts once, on the whole: halfway through, a rise from
  // -0.5 to 0 has reached -0.125.
  sequence->SetEase(engine::Ease::OutQuad);
  engine::Ref<FieldItemGimmick> self(this);
  sequence->OnComplete([self] {
    FieldItemGimmick* g = self.Get();
    if (!g) return;
    for (const auto& paused : g->pausedTweens_) {
      if (paused->IsActive()) paused->Restart(true);
    }
    g->pausedTweens_.clear();
  });
}

}  // namespace hv
