/*
 * Offers a seat through the shared action button and tracks whether it is taken. Entering
 * publishes the button's action, pressing it runs SitInChair, and leaving clears the button and
 * starts a delayed stand-up. sitting_ stays true through that delay, so entering again in the
 * meantime offers nothing.
 */
#include "Core/World/Gimmick/Door/ChairGimmick.h"

#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"

#include "Localize/ILocalizationService.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

ISitInChairState* ChairGimmick::FindSitState() {
  // Searched on first use and again whenever the held reference is empty.
  if (!characterStateController_) {
    if (auto* actions = engine::SceneManager::Instance().FindWithTag(kActionsTag)) {
      characterStateController_ = ComponentRef<ISittingCharacter>(actions->GetComponentInChildren<ISittingCharacter>(true));
    }
  }
  return characterStateController_ ? characterStateController_->SitState() : nullptr;
}

void ChairGimmick::ProcessEnterAction(ICharacterActor& /*actor*/) {
  if (sitting_) return;
  if (auto* sit = FindSitState()) {
    sit->SetAnimationType(animationType_);
    if (sit->CanSit()) return;
  }
  auto& actions = *actions_;
  actions.SetActionButtonEnabled(true);
  const std::string text = localization_->GetLocalizedValue(kActionTextKey);
  // The action can outlive the chair, so it holds a Ref and checks it instead of capturing a bare
  // this.
  actions.SetActionButtonData(std::make_shared<const ActionButtonData>(text, [self = engine::Ref<ChairGimmick>(this)] {
    if (self) self->SitInChair();
  }));
}

void ChairGimmick::SitInChair() {
  ISitInChairState* sit = FindSitState();
  if (!sit) return;
  sit->SetCanSit(true, this);
  sitting_ = true;
  ClearButton();
}

void ChairGimmick::ClearButton() {
  auto& actions = *actions_;
  actions.SetActionButtonData(nullptr);
  actions.SetActionButtonEnabled(false);
}

void ChairGimmick::ProcessExitAction(ICharacterActor& /*actor*/) {
  ClearButton();
  if (sitting_) StandUpAsync().Forget();
}

engine::Task<void> ChairGimmick::StandUpAsync() {
  // A later exit's wait decides; an earlier one that ends first does nothing.
  const int mine = ++standUps_;
  auto wait = engine::DelaySeconds(kStandUpSeconds, DestroyToken());
  co_await wait;
  // Exits at 0 s and 0.3 s take numbers 1 and 2: the wait ending at 0.5 s finds 2 and does
  // nothing, the one ending at 0.8 s clears the flag.
  if (mine == standUps_) sitting_ = false;
}

}  // namespace hv
