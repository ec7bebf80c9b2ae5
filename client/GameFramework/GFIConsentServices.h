#pragma once
// GFIConsentServices: the consent, terms, network, settings, quit and review flows the
// standard dialogs run, each with its own dialog. The review request is the framework's
// own. BindGameFrameworkServices binds it to the stand-in, which stands for a user who
// needs no consent, has agreed to the terms and is online, and shows nothing else:
//
//   hv::ServiceLocator::Add<hv::GFIConsentServices>(new MyConsentServices());
//   if (hv::ServiceLocator::Get<hv::GFIConsentServices>()->GDPRNeeded()) { ... }
//
// Main thread only.

#include "View/UI/IDialog.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"

namespace hv {

class GFIConsentServices : public virtual IServiceBase {
 public:
  // The device's region asks for consent and no answer is stored.
  virtual bool GDPRNeeded() = 0;
  // The stored answer is a refusal.
  virtual bool GDPRRefused() = 0;
  // The consent dialog when needed; its answer is stored.
  virtual engine::Task<void> ConfirmGDPRAsync() = 0;
  // Whether tracking is allowed: without a needed consent, unless refused; with one,
  // once it is answered (false when the dialog was cancelled).
  virtual engine::Task<bool> HasConsentedAsync() = 0;
  // The gate's value after each answer the user stores later (the privacy settings).
  virtual engine::Observable<bool> OnConsentChangedAsObservable() = 0;
  // The settings dialog's footer offers privacy settings.
  virtual bool IsPrivacySettingsEnabled() = 0;
  // The data-privacy notice; completes when it is closed.
  virtual engine::Task<void> ConfirmDataPrivacyNoticeAsync() = 0;
  // The terms-of-use dialog unless the terms were agreed to.
  virtual engine::Task<void> ConfirmAgreementAsync() = 0;
  // The device reports internet reachability.
  virtual bool IsConnected() = 0;
  // The network-error dialog, again and again until the device is connected.
  virtual engine::Task<void> ShowNetworkErrorWhileOfflineAsync() = 0;
  // The user-settings dialog, loaded and shown; none when it was not loaded.
  virtual engine::Task<IDialog*> ShowSettingDialogAsync() = 0;
  // The app-quit dialog, loaded and shown.
  virtual engine::Task<void> ShowAppQuitDialogAsync() = 0;
  // A store review request when the review rules allow one: ReviewService with the
  // framework's ReviewRequester.
  virtual engine::Task<void> RequestReviewAsync();
};

class GFConsentServicesStandIn : public GFIConsentServices {
 public:
  bool GDPRNeeded() override { return false; }
  bool GDPRRefused() override { return false; }
  engine::Task<void> ConfirmGDPRAsync() override { co_return; }
  engine::Task<bool> HasConsentedAsync() override { co_return !GDPRRefused(); }
  engine::Observable<bool> OnConsentChangedAsObservable() override { return never_.AsObservable(); }
  bool IsPrivacySettingsEnabled() override { return true; }
  engine::Task<void> ConfirmDataPrivacyNoticeAsync() override { co_return; }
  engine::Task<void> ConfirmAgreementAsync() override { co_return; }
  bool IsConnected() override { return true; }
  engine::Task<void> ShowNetworkErrorWhileOfflineAsync() override { co_return; }
  engine::Task<IDialog*> ShowSettingDialogAsync() override { co_return nullptr; }
  engine::Task<void> ShowAppQuitDialogAsync() override { co_return; }

 private:
  engine::Subject<bool> never_;
};

}  // namespace hv
