#pragma once
// AreaArrivalPresenter: the area scenes' ("Base", "Tutorial") scene component: it logs
// the arrival with the world information of the area change and counts the area
// scenes started in this run (in AreaArrivals, so a fresh locator counts from none). The scene itself is laid out by AreaScene.
//
//   root->AddComponent<hv::AreaArrivalPresenter>();
//
// Main thread only.

#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "View/Scenes/SceneBase.h"

#include <string>

namespace hv {

class AreaArrivals : public Service<AreaArrivals> {
 public:
  int count = 0;
};

class AreaArrivalPresenter : public SceneBase, public engine::Injectable {
 public:
  // The area scenes that have started in this run.
  static int ArrivalCount();

  HV_INJECT(AppService<AreaArrivals>)
  void Construct(AreaArrivals* arrivals) { arrivals_ = arrivals; }

 protected:
  void OnStart() override;

 private:
  AreaArrivals* arrivals_ = nullptr;
};

}  // namespace hv
