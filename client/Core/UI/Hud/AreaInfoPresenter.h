#pragma once
// AreaInfoPresenter: shows the area information panel while the setting
// AreaInformationVisible is true (the default), following each change of it; with a
// show/hide button pair it stores the pair's choice and has the pair follow the setting
// too. Every presenter of the scene follows the one setting, so they stay in step.
//
//   info->AddComponent<hv::AreaInfoPresenter>()->SetParts(panel, buttons);   // buttons may be null
//   (the HUD's scope hands it the settings)

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/Hud/AreaInfoButton.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class AreaInfoPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  AreaInfoPresenter() = default;
  AreaInfoPresenter(const AreaInfoPresenter& other)
      : engine::Behaviour(other), panel_(other.panel_), buttons_(other.buttons_) {}
  HV_CLONEABLE(AreaInfoPresenter)

  HV_INJECT(AppService<SettingsService>)
  void Construct(SettingsService* settings) { settings_ = settings; }

  void SetParts(engine::SceneObject* panel, AreaInfoButton* buttons) {
    panel_ = panel;
    buttons_ = buttons;
  }

 protected:
  void OnStart() override;

 private:
  void Follow(bool visible);

  SettingsService* settings_ = nullptr;
  engine::Ref<engine::SceneObject> panel_;
  engine::Ref<AreaInfoButton> buttons_;
};

}  // namespace hv
