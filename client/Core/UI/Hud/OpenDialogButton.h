#pragma once
// OpenDialogButton: a HUD button that loads a dialog of the type named in the scene and
// shows it. A development-only button does nothing outside the development servers.
// A second tap while that dialog is open or loading shows nothing new: the dialog
// service gives none for a type already open. Its scope hands it the domain and the
// dialogs.

#include "Base/AppService.h"
#include "Core/Records/Server/DomainService.h"
#include "View/UI/DialogService.h"
#include "View/UI/IDialogLoader.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <optional>

namespace hv {

class OpenDialogButton : public engine::Behaviour, public engine::Injectable {
 public:
  OpenDialogButton() = default;
  OpenDialogButton(const OpenDialogButton& other)
      : engine::Behaviour(other), button_(other.button_), openDialog_(other.openDialog_), devOnly_(other.devOnly_) {}
  HV_CLONEABLE(OpenDialogButton)

  HV_INJECT(AppService<DomainService>, AppService<DialogService>)
  void Construct(DomainService* domains, DialogService* dialogs) {
    domains_ = domains;
    dialogs_ = dialogs;
  }

  void SetButton(engine::Button* button) { button_ = button; }
  void SetOpenDialog(DialogType type) { openDialog_ = std::move(type); }
  void SetDevOnly(bool devOnly) { devOnly_ = devOnly; }

  engine::Task<void> Open();

 protected:
  void OnStart() override;

 private:
  DomainService* domains_ = nullptr;
  DialogService* dialogs_ = nullptr;
  engine::Ref<engine::Button> button_;
  std::optional<DialogType> openDialog_;
  bool devOnly_ = false;
};

}  // namespace hv
