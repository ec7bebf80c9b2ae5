#pragma once
// CustomizeWindowModel: which tab of the customise window is selected (None while the
// window is closed). A component of the window's template, registered in the
// ModelLocator while it lives, so the item tab's parts reach the same model.
//
//   model->SetSelectWindow(hv::AvatarType::Skin);
//   model->OnUpdateSelectingWindow().Subscribe([](hv::AvatarType t) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Services/ModelLocator/ModelBase.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"

namespace hv {

class CustomizeWindowModel : public engine::Behaviour, public ModelBase {
 public:
  CustomizeWindowModel() = default;
  // A copy starts unselected and unregistered.
  CustomizeWindowModel(const CustomizeWindowModel& other) : engine::Behaviour(other), ModelBase() {}
  HV_CLONEABLE(CustomizeWindowModel)

  void SetSelectWindow(AvatarType type) { currentSelectingWindow_.SetValue(type); }
  // Replays the current tab, then publishes changes only.
  engine::ReadOnlyReactiveProperty<AvatarType> OnUpdateSelectingWindow() const { return currentSelectingWindow_; }
  AvatarType CurrentSelectingWindow() const { return currentSelectingWindow_.Value(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::ReactiveProperty<AvatarType> currentSelectingWindow_{AvatarType::None};
  bool registered_ = false;
};

}  // namespace hv
