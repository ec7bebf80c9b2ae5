#pragma once
// OpenProfileDialog: a button of a screen that opens the profile dialog, on its photo
// tab when openPhotoTab is set. A tap while a profile dialog is open or loading does
// nothing (the dialog service gives none then).
//
//   auto* opener = menu->AddComponent<hv::OpenProfileDialog>();
//   opener->SetOpenProfileButton(button);
//
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class OpenProfileDialog : public engine::Behaviour {
 public:
  OpenProfileDialog() = default;
  OpenProfileDialog(const OpenProfileDialog& other)
      : engine::Behaviour(other), openPhotoTab(other.openPhotoTab), openProfileButton_(other.openProfileButton_) {}
  HV_CLONEABLE(OpenProfileDialog)

  static constexpr const char* DebugPageName = "[Account] Profile";

  // Set in the template: open the dialog on its photo tab.
  bool openPhotoTab = false;

  // Loads the dialog into the active scene and shows it.
  engine::Task<void> OpenProfile();
  // The same for callers without a button (the debug page); a cancellation of ct
  // stops the load.
  static engine::Task<void> Open(bool photoTab, engine::CancellationToken ct);
  // The debug menu's "[Account] Profile" page, whose entry opens the dialog anywhere.
  static void AddDebugMenu();

  /* TEMPLATE PARTS */
  void SetOpenProfileButton(engine::Button* button) { openProfileButton_ = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> openProfileButton_;
};

}  // namespace hv
