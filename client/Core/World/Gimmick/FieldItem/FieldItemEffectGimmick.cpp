/*
 * Hides an ornament when the handler announces a pick-up of its number and shows it again after
 * the repository's respawn time. The component ends up as the parent of the object it hides, so
 * hiding that object leaves the component itself active while the wait runs.
 */
#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"

#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

namespace hv {

void FieldItemEffectGimmick::OnStart() {
  if (engine::Transform* node = transform().parent()) {
    // The component must leave the node first; otherwise the node would become a child of its own
    // child.
    transform().SetParent(node->parent(), true);
    node->SetParent(&transform(), true);
    itemEffectObject_ = &node->object();
  }
  GetItemHandler* handler = getItemHandler_.Get();
  if (!handler) {
    engine::Debug::LogWarning("FieldItemEffectGimmick {}: no item handler in the area", name());
    return;
  }
  handler->FieldItemGotSubject()
      .Subscribe([this](int32_t number) {
        if (number == number_) HideWhileAway().Forget();
      })
      .AddTo(this);
}

engine::Task<void> FieldItemEffectGimmick::HideWhileAway() {
  SetActiveItemEffect(false);
  auto wait = engine::DelaySeconds(repository_->ItemRespawnTime(), DestroyToken());
  co_await wait;
  SetActiveItemEffect(true);
}

void FieldItemEffectGimmick::SetActiveItemEffect(bool isActive) {
  engine::SceneObject* effect = itemEffectObject_.Get();
  if (!effect) return;
  if (!isActive) {
    effect->SetActive(false);
    return;
  }
  const GetItemHandler* handler = getItemHandler_.Get();
  const FieldItemGimmick* item = handler ? handler->FindFieldItemGimmick(number_) : nullptr;
  // Only the item's switch is asked, not its cooldown, so it does not matter whether the item or
  // the ornament finishes its wait first.
  if (item && item->EnableGimmick()) effect->SetActive(true);
}

}  // namespace hv
