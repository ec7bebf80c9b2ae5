#pragma once
// MobileAuthService: the deep-link login confirmation. Once initialised, every app
// link that activates the running app opens the confirmation dialog when the latest
// link is a "mobile-auth" one; the title asks the same at its first tap.
//
//   hv::ServiceLocator::Get<hv::MobileAuthService>()->Initialize();   // "Setup", once
//   if (auth->IsLatestCommandMobileAuth()) co_await auth->OpenLoginConfirmDialogIfNeededAsync();
//
// The subscription lasts for the process. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/DeepLink/DeepLinkService.h"
#include "Core/Services/DeepLink/ILoginConfirmDialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

namespace hv {

class MobileAuthService final : public Service<MobileAuthService> {
 public:
  using Dependencies = engine::Deps<AppService<DeepLinkService>, AppService<ILoginConfirmDialog>>;
  MobileAuthService(DeepLinkService* links, ILoginConfirmDialog* confirm) : links_(links), confirm_(confirm) {}

  void Initialize();
  bool IsLatestCommandMobileAuth() const;
  // Ends once the dialog is shown (at once without a "mobile-auth" link).
  engine::Task<void> OpenLoginConfirmDialogIfNeededAsync();
  // Starts the confirmation without waiting (what every activation does).
  void OnActivatedDeepLinkObservable();
  // Whether the title's first join already considered the confirmation this run.
  bool AlreadyCheckedMobileLogin() const { return alreadyCheckedMobileLogin_; }
  void SetAlreadyCheckedMobileLogin() { alreadyCheckedMobileLogin_ = true; }

 private:
  DeepLinkService* links_;
  ILoginConfirmDialog* confirm_;
  engine::Disposable subscription_;
  bool initialized_ = false;
  bool alreadyCheckedMobileLogin_ = false;
};

}  // namespace hv
