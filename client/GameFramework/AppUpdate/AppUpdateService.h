#pragma once
// AppUpdateService: the forced-update flow. When the app's internal version is below
// the minimum version it shows the app-update dialog, sends the user to the store on
// OK, and then (by its options) quits the app and/or never completes.
//
//   auto& update = *hv::ServiceLocator::Get<hv::GFIAppUpdateService>();       // bound to this service
//   update.SetAppQuitIfUpdateRequired(false);
//   bool toStore = co_await update.TryUpdateAsync("120", token);
//
// Every wait is bound to the caller's token and to the service's life: a running
// attempt ends with false when the caller cancels and as cancelled when the service
// goes, and touches the service no more either way. Main thread only.

#include "Base/ApplicationService.h"
#include "GameFramework/GFIAppUpdateService.h"
#include "View/UI/DialogService.h"

#include "View/UI/IAssetsLoader.h"

#include <memory>
#include <string>

namespace hv {

class AppUpdateService : public GFIAppUpdateService {
 public:
  using Dependencies = engine::Deps<AppService<ApplicationService>, AppService<DialogService>>;
  AppUpdateService(ApplicationService* application, DialogService* dialogs);
  ~AppUpdateService() override;

  void SetAppQuitIfUpdateRequired(bool value) override { appQuitIfUpdateRequired_ = value; }
  bool AppQuitIfUpdateRequired() const { return appQuitIfUpdateRequired_; }
  void SetWaitForeverIfUpdateRequired(bool value) override { waitForeverIfUpdateRequired_ = value; }
  bool WaitForeverIfUpdateRequired() const { return waitForeverIfUpdateRequired_; }

  // Shows the update dialog when one is required. OK with a store address opens it and
  // makes the result true; no store address, close, destruction or no dialog to load
  // make it false. After the dialog: 1 second, then quit and/or wait for ever by the
  // options, else the result. False at once when no update is required or the caller
  // cancels; the service's own end cancels the attempt.
  engine::Task<bool> TryUpdateAsync(std::string minVersion, engine::CancellationToken ct) override;

  // Both versions positive integers and the app's the lower. An empty text on either
  // side means no update; a minimum version that is no integer is logged and means no
  // update, so a bad remote value never stops the app; an internal version that is no
  // integer throws engine::FormatException.
  static bool IsUpdateRequired(const std::string& internalVersion, const std::string& minVersion);

  // The icon loader handed to each update dialog; its IconTextureAddress is empty
  // (no icon) until the address registry sets it.
  std::shared_ptr<IIconTextureLoader> AssetsLoader;

 private:
  // Loads, shows and awaits the dialog; true when the store page was opened. Takes
  // nothing of the service, which may be gone when it resumes.
  static engine::Task<bool> ShowDialogAsync(std::shared_ptr<IIconTextureLoader> iconLoader,
                                            ApplicationService* application, DialogService* dialogs,
                                            engine::CancellationToken ct);

  ApplicationService* application_;
  DialogService* dialogs_;

  bool appQuitIfUpdateRequired_ = true;
  bool waitForeverIfUpdateRequired_ = true;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
