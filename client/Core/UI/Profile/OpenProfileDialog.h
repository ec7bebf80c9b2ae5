#pragma once
// OpenProfileDialog: a button of a screen that opens the profile dialog, on its photo
// tab when openPhotoTab is set. A tap while a profile dialog is open or loading does
// nothing (the dialog service gives none then).
//
//   auto* opener = menu->AddComponent<hv::OpenProfileDialog>();
//   opener->SetOpenProfileButton(button);
//   opener->Construct(dialogs);               // by the screen's scope
//
// Main thread only.

#include "Base/AppService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class DebugMenuService;

class OpenProfileDialog : public engine::Behaviour, public engine::Injectable {
 public:
  OpenProfileDialog() = default;
  OpenProfileDialog(const OpenProfileDialog& other)
      : engine::Behaviour(other), openPhotoTab(other.openPhotoTab), openProfileButton_(other.openProfileButton_) {}
  HV_CLONEABLE(OpenProfileDialog)

  static constexpr const char* DebugPageName = "[Account] Profile";

  // Set in the template: open the dialog on its photo tab.
  bool openPhotoTab = false;

  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }

  // Loads the dialog into the active scene and shows it.
  engine::Task<void> OpenProfile();
  // The same for callers without a button (the debug page); a cancellation of ct
  // stops the load.
  static engine::Task<void> Open(DialogService* dialogs, bool photoTab, engine::CancellationToken ct);
  // The debug menu's "[Account] Profile" page, whose entry opens the dialog anywhere.
  static void AddDebugMenu(DebugMenuService& menus, DialogService* dialogs);

  /* TEMPLATE PARTS */
  void SetOpenProfileButton(engine::Button* button) { openProfileButton_ = button; }

 protected:
  void OnStart() override;

 private:
  DialogService* dialogs_ = nullptr;
  engine::Ref<engine::Button> openProfileButton_;
};

}  // namespace hv
