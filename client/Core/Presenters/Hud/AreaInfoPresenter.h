#pragma once
// AreaInfoPresenter: shows the area information panel while the setting
// AreaInformationVisible is true (the default), following each change of it.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class AreaInfoPresenter : public engine::Behaviour {
 public:
  AreaInfoPresenter() = default;
  AreaInfoPresenter(const AreaInfoPresenter& other) : engine::Behaviour(other), panel_(other.panel_) {}
  HV_CLONEABLE(AreaInfoPresenter)

  void SetPanel(engine::SceneObject* panel) { panel_ = panel; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> panel_;
};

}  // namespace hv
