#pragma once
// AppQuitPresenter: asks before the app quits. Its object starts inactive (the
// presenter deactivates it when made), so a scene shows it only where quitting makes
// sense; a click of its control opens the quit confirmation, whose OK quits the app
// through engine::Application::Quit and whose close button leaves the app running.
//
//   auto* quit = hv::AppQuitPresenter::BuildQuitButton(menuWindow, {0, -180});
//   quit->object().SetActive(true);            // the desktop build shows it
//   quit->GetComponent<hv::AppQuitPresenter>()->OnSelectedButton();   // what its click does
//
// Nothing is shown when a dialog of the same type is already open. Main thread only.

#include "Base/AppService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

class AppQuitPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // From BuildQuitButton, which injects what it makes.
  HV_INJECT(AppService<DialogService>, AppService<ILocalizationService>)
  void Construct(DialogService* dialogs, ILocalizationService* texts) {
    dialogs_ = dialogs;
    texts_ = texts;
  }
  // A button under `parent` whose click starts the confirmation, inactive like every
  // object of this presenter.
  static engine::Button* BuildQuitButton(engine::SceneObject* parent, engine::Vector2 position);

  // Starts the confirmation without waiting.
  void OnSelectedButton();
  // The confirmation: loads the dialog, fills it and shows it; ends once it is shown.
  engine::Task<void> ConfirmAsync();

 protected:
  void OnCreate() override;

 private:
  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
};

}  // namespace hv
