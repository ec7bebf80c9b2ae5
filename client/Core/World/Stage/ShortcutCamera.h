#pragma once
// ShortcutCamera: the virtual camera a stage's camera node carries, chosen by a
// keyboard shortcut (tutorials and screenshot cameras switch to it). It only holds
// the choice (priority, enabled); the camera director that shows the enabled camera
// of highest priority reads it. Created disabled with priority 0 by the stage importer.

#include "engine/Scene/Component.h"

namespace hv {

class ShortcutCamera : public engine::Behaviour {
 public:
  HV_CLONEABLE(ShortcutCamera)

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

 private:
  int priority_ = 0;
};

}  // namespace hv
