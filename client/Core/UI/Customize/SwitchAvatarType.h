#pragma once
// SwitchAvatarType: the customise window's pair of tab buttons. A tap gives the tap
// feedback and publishes its tab; SetAvatarType publishes a tab from code (the
// dialog's opening) without feedback. The window presenter and the item tab listen.
//
//   switcher->OnSelectAvatar().Subscribe([](hv::AvatarType t) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class SwitchAvatarType : public engine::Behaviour {
 public:
  SwitchAvatarType() = default;
  SwitchAvatarType(const SwitchAvatarType& other)
      : engine::Behaviour(other), skinButton_(other.skinButton_), itemButton_(other.itemButton_) {}
  HV_CLONEABLE(SwitchAvatarType)

  void OnSelectSkin();
  void OnSelectItem();
  void SetAvatarType(AvatarType type) { onSelectAvatar_.OnNext(type); }
  engine::Observable<AvatarType> OnSelectAvatar() const { return onSelectAvatar_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetButtons(engine::Button* skinButton, engine::Button* itemButton) {
    skinButton_ = skinButton;
    itemButton_ = itemButton;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> skinButton_;
  engine::Ref<engine::Button> itemButton_;
  engine::Subject<AvatarType> onSelectAvatar_;
};

}  // namespace hv
