#pragma once
// FadePresenter: hands its FadeView the FadeManager's fade requests and keeps the
// manager's fading flag up while the view fades, so that a caller's PlayFadeAsync
// ends with the fades.
//
//   object->AddComponent<hv::FadePresenter>();   // its scope calls Construct(fades, view)

#include "Base/AppService.h"
#include "Core/UI/Fade/FadeView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class FadePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<FadeManager>, FadeView)
  void Construct(FadeManager* fades, FadeView* view) {
    fades_ = fades;
    view_ = view;
  }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  FadeManager* fades_ = nullptr;
  engine::Ref<FadeView> view_;
};

}  // namespace hv
