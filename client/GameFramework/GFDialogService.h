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
#include "GameFramework/GFIAppUpdateService.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFIRemoteConfigService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"

#include <string>

namespace hv {

class GFDialogService : public Service<GFDialogService> {
 public:
  using Dependencies = engine::Deps<AppService<GFIConsentServices>, AppService<GFIRemoteConfigService>,
                                    AppService<GFIAppUpdateService>, AppService<DialogService>>;
  GFDialogService(GFIConsentServices* consent, GFIRemoteConfigService* remote, GFIAppUpdateService* update,
                  DialogService* dialogs)
      : consent_(consent), remote_(remote), update_(update), dialogs_(dialogs) {}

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

 private:
  GFIConsentServices* consent_;
  GFIRemoteConfigService* remote_;
  GFIAppUpdateService* update_;
  DialogService* dialogs_;
};

}  // namespace hv
