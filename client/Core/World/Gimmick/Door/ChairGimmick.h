#pragma once
// ChairGimmick: offers the local character a seat. Entering shows the world action
// button ("K-TQTH") whose action lets the character's sit state seat it on this chair
// in the chosen pose; leaving hides the button at once and ends the sitting 0.5 s later.
//
//   auto* chair = node->AddComponent<hv::ChairGimmick>();
//   chair->SetAnimationType(hv::ExtraOptions::CharacterAnimation::ToEnum("sit"));
//
// The local player's actions object carries the tag "Actions". Injected (the action
// button, the texts) by the importer's scope. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"

#include "Base/AppService.h"
#include "Localize/ILocalizationService.h"

#include "engine/Scene/Ref.h"

namespace hv {

class ChairGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  HV_INJECT(AppService<ActionGimmickManager>, AppService<ILocalizationService>)
  void Construct(ActionGimmickManager* actions, ILocalizationService* localization) {
    actions_ = actions;
    localization_ = localization;
  }

  using AnimationType = ExtraOptions::CharacterAnimation::AnimationType;
  static constexpr const char* kActionTextKey = "K-TQTH";
  static constexpr const char* kActionsTag = "Actions";
  static constexpr double kStandUpSeconds = 0.5;

  AnimationType GetAnimationType() const { return animationType_; }
  void SetAnimationType(AnimationType type) { animationType_ = type; }
  engine::Transform& Owner() override { return transform(); }

  // The action button's action.
  void SitInChair();
  bool IsSitting() const { return sitting_; }

 protected:
  using CharacterDetector::ProcessEnterAction;
  using CharacterDetector::ProcessExitAction;
  void ProcessEnterAction(ICharacterActor& actor) override;
  void ProcessExitAction(ICharacterActor& actor) override;

 private:
  ISitInChairState* FindSitState();
  engine::Task<void> StandUpAsync();
  void ClearButton();

  ActionGimmickManager* actions_ = nullptr;
  ILocalizationService* localization_ = nullptr;
  AnimationType animationType_ = AnimationType::SitChair;
  ComponentRef<ISittingCharacter> characterStateController_;
  bool sitting_ = false;
  int standUps_ = 0;
};

}  // namespace hv
