#pragma once
// HomePresenter: the root presenter of a home scene: area-icon requests and "area"
// deep links load the area after fetching its world information, and the frame rate
// is 60 while it lives (the rate found at its start comes back when it goes).
//
//   root->AddComponent<hv::HomePresenter>();   // HV_INJECT: area icons, the scene's spinner if it has one
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/UI/Area/ScenePresenterBase.h"
#include "Core/Services/Widgets/LoadAnimationView.h"

#include "engine/DI/LifetimeScope.h"

#include <vector>

namespace hv {

class HomePresenter : public ScenePresenterBase, public engine::Injectable {
 public:
  static constexpr int HomeFrameRate = 60;

  HomePresenter() = default;
  HomePresenter(const HomePresenter& other) : ScenePresenterBase(other), loadingImage_(other.loadingImage_) {}
  HV_CLONEABLE(HomePresenter)

  HV_INJECT(AppService<DeepLinkService>, AppService<IAreaSceneLoader>, AreaIconButtonGroup,
            engine::All<LoadAnimationView>)
  // The spinner plays while an area loads; a scene that registers none shows none.
  void Construct(DeepLinkService* deepLinks, IAreaSceneLoader* areaLoader, AreaIconButtonGroup* areaIconButtonGroup,
                 std::vector<LoadAnimationView*> loadingImages) {
    SetSceneServices(deepLinks, areaLoader);
    areaIconButtonGroup_ = areaIconButtonGroup;
    loadingImage_ = loadingImages.empty() ? nullptr : loadingImages.front();
  }

  engine::Task<void> LoadArea(Address address) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<LoadAnimationView> loadingImage_;
  int defaultFrameRate_ = 0;
  bool frameRateRaised_ = false;
};

}  // namespace hv
