#pragma once
// ScenePresenterBase: what the root presenters of the area and home scenes share: the
// "area" deep links and the two-step area load (make the address current, then have
// the area switcher replace the scene).
//
//   class StageScenePresenter : public hv::ScenePresenterBase { ... };
//   auto load = LoadArea(hv::Address("novim-skyland", ""));   // bound to the presenter
//
// Area names from outside the app (links, room records) must have the form of a world
// id; their load starts at once, as a tap's does. Main thread only.

#include "Core/Records/Address/Address.h"
#include "Core/Services/DeepLink/DeepLinkService.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/UI/Area/AreaIconButtonGroup.h"
#include "View/Scenes/SceneBase.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ScenePresenterBase : public SceneBase {
 public:
  // Completes when the area switcher has finished, or raises its failure.
  virtual engine::Task<void> LoadArea(Address address);

 protected:
  // The start step: subscribes to the deep links for the presenter's lifetime.
  void OnStart() override;

  // Starts the load of an area named from outside the app when the name is a world id.
  void RequestOutsideAreaChange(Address address);
  // Starts LoadArea without waiting; its failure goes to the global handler.
  void StartLoadArea(Address address);

  // The deep links and the area switcher, from the derived presenter's Construct.
  void SetSceneServices(DeepLinkService* deepLinks, IAreaSceneLoader* areaLoader) {
    deepLinks_ = deepLinks;
    areaLoader_ = areaLoader;
  }

  engine::Ref<AreaIconButtonGroup> areaIconButtonGroup_;

 private:
  DeepLinkService* deepLinks_ = nullptr;
  IAreaSceneLoader* areaLoader_ = nullptr;
};

}  // namespace hv
