#pragma once
// GFDialogService: one operation per standard dialog of the app.
//
//   auto* dialogs = hv::ServiceLocator::Get<hv::GFDialogService>();
//   co_await dialogs->ShowTermOfUseDialogIfNeededAsync();
//   dialogs->ShowMessageDialogAsync("Error", text).Forget();
//
// Dialogs are loaded into the active scene; when one of the same class is open or
// loading, an operation ends without showing anything. Main thread only.

#include "View/UI/IDialog.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <string>

namespace hv {

class GFDialogService : public Service<GFDialogService> {
 public:
  engine::Task<void> ShowGDPRDialogIfNeededAsync();
  engine::Task<void> ShowDataPrivacyDialog();
  engine::Task<void> ShowTermOfUseDialogIfNeededAsync();
  engine::Task<IDialog*> ShowSettingDialog();
  engine::Task<void> ShowReviewDialogIfPossible();
  engine::Task<void> ShowNetworkErrorDialogIfOffline();
  // Never completes while an update is required, unless ct is cancelled.
  engine::Task<void> ShowAppUpdateDialogIfNeededAsync(std::string minVersion, engine::CancellationToken ct = {});
  engine::Task<void> ShowAppQuitDialogAsync();
  // Completes once the dialog has started showing; nothing when both texts are empty.
  engine::Task<void> ShowMessageDialogAsync(std::string title, std::string message);
};

}  // namespace hv
