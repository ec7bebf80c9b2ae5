#pragma once
// AreaArrivalPresenter: the area scenes' ("Base", "Tutorial") scene component: it logs
// the arrival with the world information of the area change and counts the area
// scenes started in this process. The scene itself is laid out by AreaScene.
//
//   root->AddComponent<hv::AreaArrivalPresenter>();
//
// Main thread only.

#include "View/Scenes/SceneBase.h"

#include <string>

namespace hv {

class AreaArrivalPresenter : public SceneBase {
 public:
  // The area scenes that have started in this process, latest last.
  static int ArrivalCount();

 protected:
  void OnStart() override;
};

}  // namespace hv
