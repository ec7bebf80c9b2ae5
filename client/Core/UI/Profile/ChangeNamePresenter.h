#pragma once
// ChangeNamePresenter: fills a ChangeNameView with the user's current name when its
// object starts and sends each accepted edit to ChangeNameModel, after any listener
// the view had already. It sits beside the view in the screen's template.
//
// Main thread only.

#include "Core/UI/Profile/ChangeNameView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ChangeNamePresenter : public engine::Behaviour {
 public:
  ChangeNamePresenter() = default;
  ChangeNamePresenter(const ChangeNamePresenter& other) : engine::Behaviour(other), changeNameView_(other.changeNameView_) {}
  HV_CLONEABLE(ChangeNamePresenter)

  /* TEMPLATE PARTS */
  void SetChangeNameView(ChangeNameView* view) { changeNameView_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<ChangeNameView> changeNameView_;
};

}  // namespace hv
