#pragma once
// ICameraGazeOption: the switch "look at the camera", whether avatars may turn their
// eyes to the main camera. The gaze reads it every frame; the screenshot mode's options
// implement it above this layer. Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class ICameraGazeOption : public virtual IServiceBase {
 public:
  virtual bool LookAtCamera() const = 0;
};

}  // namespace hv
