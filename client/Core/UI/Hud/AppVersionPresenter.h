#pragma once
// AppVersionPresenter: shows the app's external version on its AppVersionView at its
// first frame.
//
//   object->AddComponent<hv::AppVersionPresenter>()->Construct(view);

#include "Core/UI/Hud/AppVersionView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class AppVersionPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppVersionView)
  void Construct(AppVersionView* view) { view_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<AppVersionView> view_;
};

}  // namespace hv
