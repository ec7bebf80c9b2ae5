#pragma once
// AppVersionPresenter: shows the app's external version on its AppVersionView at its
// first frame.
//
//   object->AddComponent<hv::AppVersionPresenter>();   // its scope calls Construct(application, view)

#include "Base/AppService.h"
#include "Base/ApplicationService.h"
#include "Core/UI/Hud/AppVersionView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class AppVersionPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<ApplicationService>, AppVersionView)
  void Construct(ApplicationService* application, AppVersionView* view) {
    application_ = application;
    view_ = view;
  }

 protected:
  void OnStart() override;

 private:
  ApplicationService* application_ = nullptr;
  engine::Ref<AppVersionView> view_;
};

}  // namespace hv
