#pragma once
// CustomizeWindowPresenter: switches the customise window's tabs. A tab published by
// the tab buttons (or by the dialog's opening) is stored in the window model; every
// change of the model fades the tabs; closing the dialog returns the model to None,
// which fades both tabs out. Wired by CustomizeLifetimeScope; all its subscriptions
// end with it. Main thread only.

#include "Core/UI/Customize/CustomizeWindowModel.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/CustomizeWindowView.h"
#include "Core/UI/Customize/SwitchAvatarType.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CustomizeWindowPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  CustomizeWindowPresenter() = default;
  CustomizeWindowPresenter(const CustomizeWindowPresenter& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(CustomizeWindowPresenter)

  HV_INJECT(CustomizeWindowModel, CustomizeWindowView, SwitchAvatarType, CustomizeDialog)
  void Construct(CustomizeWindowModel* model, CustomizeWindowView* view, SwitchAvatarType* switchAvatarType,
                 CustomizeDialog* dialog) {
    customizeWindowModel_ = model;
    customizeWindowView_ = view;
    switchAvatarType_ = switchAvatarType;
    customizeDialog_ = dialog;
    Bind();
  }

 private:
  // At injection, not at start: the dialog's opening publishes its tab in the frame it
  // is loaded, before any component of the window has started.
  void Bind();

  engine::Ref<CustomizeWindowModel> customizeWindowModel_;
  engine::Ref<CustomizeWindowView> customizeWindowView_;
  engine::Ref<SwitchAvatarType> switchAvatarType_;
  engine::Ref<CustomizeDialog> customizeDialog_;
};

}  // namespace hv
