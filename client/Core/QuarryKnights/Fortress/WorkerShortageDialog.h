#pragma once
// WorkerShortageDialog: tells the player that every worker is busy, so no upgrade can
// start until one finishes. Its OK and close buttons close it.
//
// Main thread only.

#include "View/UI/DecisionDialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class WorkerShortageDialog : public DecisionDialog {
 public:
  void SetOkButton(engine::Button* button) { ok_ = button; }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> ok_;
};

}  // namespace hv
