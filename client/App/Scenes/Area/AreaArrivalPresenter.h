#pragma once
// AreaArrivalPresenter: what the area scenes "Base" and "Tutorial" run until the room
// channel and world loading exist: it logs the arrival with the world information the
// title fetched, and waits. Nothing is shown as loaded.
//
//   hv::AreaArrivalPresenter::RegisterScenes();
//
// Main thread only.

#include "View/Scenes/SceneBase.h"

#include <string>

namespace hv {

class AreaArrivalPresenter : public SceneBase {
 public:
  static void RegisterScenes();
  // The area scenes that have started in this process, latest last.
  static int ArrivalCount();

 protected:
  void OnStart() override;
  // Once the fade-in has ended.
  void OnEnterTransitionFinished() override;
};

}  // namespace hv
