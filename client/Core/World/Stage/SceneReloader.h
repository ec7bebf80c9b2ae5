#pragma once
// SceneReloader: reloads the current area, for a control of a scene to call.
//
//   reloader->ReloadScene();   // starts the area change and returns at once

#include "engine/Scene/Component.h"

namespace hv {

class SceneReloader : public engine::Behaviour {
 public:
  HV_CLONEABLE(SceneReloader)
  // The load replaces this scene, so it is not waited for; a failure reaches the
  // unobserved-task handler.
  void ReloadScene();
};

}  // namespace hv
