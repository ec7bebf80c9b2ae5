#pragma once
// LoadingScreenPresenter: the area scene's full-screen loading view during the build.
// It shows the view at once when it starts, passes the build's progress to it every
// frame, and once the build is complete waits for the features holding the view, fades
// it out over 1.5 s and goes idle. A build that fails hides the view at once, so that
// the error dialog and the scene behind it can be used. While the view is up and opaque
// the scene counts as covered (engine::SceneCover).
//
//   presenter->Construct(loadingScreen, builder);             // by the area scope
//   presenter->OnBuildFailed();                               // the build's error path
//
// Main thread only.

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class LoadingScreenPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float FadeOutSeconds = 1.5f;

  HV_INJECT(LoadingScreen, AreaBuilderBase)
  void Construct(LoadingScreen* loadingScreen, AreaBuilderBase* areaBuilderBase);

  void OnBuildFailed();
  // True while the per-frame progress copy runs.
  bool IsShowingProgress() const { return running_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> HideAsync();

  engine::Ref<LoadingScreen> loadingScreen_;
  engine::Ref<AreaBuilderBase> areaBuilderBase_;
  bool running_ = false;
};

}  // namespace hv
