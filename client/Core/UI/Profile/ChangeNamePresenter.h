#pragma once
// ChangeNamePresenter: fills a ChangeNameView with the user's current name when its
// object starts and sends each accepted edit to ChangeNameModel, after any listener
// the view had already. It sits beside the view in the screen's template, whose scope
// hands it the user repository's slot.
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Profile/ChangeNameView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ChangeNamePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  ChangeNamePresenter() = default;
  ChangeNamePresenter(const ChangeNamePresenter& other) : engine::Behaviour(other), changeNameView_(other.changeNameView_) {}
  HV_CLONEABLE(ChangeNamePresenter)

  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }

  /* TEMPLATE PARTS */
  void SetChangeNameView(ChangeNameView* view) { changeNameView_ = view; }

 protected:
  void OnStart() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<ChangeNameView> changeNameView_;
};

}  // namespace hv
