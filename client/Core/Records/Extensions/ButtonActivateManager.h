#pragma once
// ButtonActivateManager: a row of buttons that work as tabs: the clicked button
// hides itself and shows its views, every other button is shown and its views
// hidden. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

#include <vector>

namespace hv {

struct ButtonActivateData {
  std::vector<engine::Ref<engine::SceneObject>> activateView;
  engine::Ref<engine::Button> activateButton;
};

class ButtonActivateManager : public engine::Behaviour {
 public:
  ButtonActivateManager() = default;
  ButtonActivateManager(const ButtonActivateManager& other) = default;
  HV_CLONEABLE(ButtonActivateManager)

  std::vector<ButtonActivateData> buttonActivateDataList;

 protected:
  // Registers the click listeners; the starting state is whatever the scene set.
  void OnStart() override;

 private:
  void OnButtonClicked(size_t clicked);
};

}  // namespace hv
