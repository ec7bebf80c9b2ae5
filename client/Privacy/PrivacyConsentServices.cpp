/*
 * Connects the framework's consent interface to the services and dialogs that do the work. The
 * GDPR calls go straight to GDPRService, the notice goes to PrivacySettingsService, and the
 * network, settings and quit flows load their dialog first and show it only when the load gave
 * one. The agreement flow is the one that repeats, until AgreementService no longer needs an
 * answer.
 */
#include "Privacy/PrivacyConsentServices.h"

#include "GameFramework/Membership/AgreementService.h"
#include "GameFramework/Presets/Dialog/AppQuitDialog.h"
#include "GameFramework/Presets/Dialog/FooterContent.h"
#include "GameFramework/Presets/Dialog/NetworkErrorDialog.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Privacy/GDPRDialog.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"

#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ScrollableMessageDialog.h"

#include <algorithm>

namespace hv {

bool PrivacyConsentServices::GDPRNeeded() { return gdpr_->Needed(); }
bool PrivacyConsentServices::GDPRRefused() { return gdpr_->Refused(); }

engine::Task<void> PrivacyConsentServices::ConfirmGDPRAsync() {
  // Lives in this coroutine's frame, so the pointer given to GDPRService stays valid until the
  // wait below ends.
  GDPRConfirmer confirmer{privacy_};
  auto confirming = gdpr_->ConfirmAsync(&confirmer);
  co_await confirming;
}

engine::Task<bool> PrivacyConsentServices::HasConsentedAsync() {
  auto gate = gdpr_->HasConsentedAsync();
  co_return co_await gate;
}

engine::Observable<bool> PrivacyConsentServices::OnConsentChangedAsObservable() {
  return gdpr_->OnConsentChangedAsObservable();
}

bool PrivacyConsentServices::IsPrivacySettingsEnabled() {
  auto enabled = settingsDialog_->FindIntArray("EnabledFooterContentTypes");
  // Without the configured list the privacy settings count as disabled, the same as a list that
  // does not name them.
  if (!enabled) return false;
  const auto privacy = static_cast<std::int32_t>(FooterContent::Type::PrivacySettings);
  return std::find(enabled->begin(), enabled->end(), privacy) != enabled->end();
}

engine::Task<void> PrivacyConsentServices::ConfirmDataPrivacyNoticeAsync() {
  // This overload only shows the notice. It does not replace the confirmer that
  // PrivacySettingsService keeps, so its restart advice is unaffected.
  auto confirming = privacy_->ConfirmAsync(
      std::static_pointer_cast<IDataPrivacyNoticeConfirmer>(std::make_shared<DataPrivacyNoticeConfirmer>()));
  co_await confirming;
}

engine::Task<void> PrivacyConsentServices::ConfirmAgreementAsync() {
  AgreementConfirmer confirmer;
  AgreementService* agreements = agreements_;  // the frame keeps its own copy across the waits
  // Play waits for the terms: a dialog that ended without acceptance is asked again.
  while (agreements->Needed()) {
    auto confirming = agreements->ConfirmAsync(&confirmer);
    co_await confirming;
    if (agreements->Needed()) {
      // A confirmation that ends at once would otherwise repeat without letting a frame pass.
      auto frame = engine::NextFrame();
      co_await frame;
    }
  }
}

bool PrivacyConsentServices::IsConnected() { return NetworkErrorDialog::IsConnected(); }

engine::Task<void> PrivacyConsentServices::ShowNetworkErrorWhileOfflineAsync() {
  auto load = dialogs_->LoadDialogAsync<NetworkErrorDialog>(nullptr, {});
  NetworkErrorDialog* dialog = co_await load;
  // With no dialog the flow ends at once, even if the device is still offline.
  if (!dialog) co_return;
  auto showing = dialog->ShowWhileOfflineAsync({});
  co_await showing;
}

engine::Task<IDialog*> PrivacyConsentServices::ShowSettingDialogAsync() {
  auto load = dialogs_->LoadDialogAsync<UserSettingsDialog>(nullptr, {});
  UserSettingsDialog* dialog = co_await load;
  // The caller gets the dialog once Show has been called, or null when the load gave none; this
  // flow does not wait for it to close.
  if (dialog) dialog->Show();
  co_return dialog;
}

engine::Task<void> PrivacyConsentServices::ShowAppQuitDialogAsync() {
  auto load = dialogs_->LoadDialogAsync<AppQuitDialog>(nullptr, {});
  AppQuitDialog* dialog = co_await load;
  if (dialog) dialog->Show();
}

void BindPrivacyServices() {
  ServiceLocator::Bind<GFIConsentServices, PrivacyConsentServices>();
  ServiceLocator::Bind<IDataPrivacyFacility, DeploymentDataPrivacyFacility>();
}

namespace privacy_dialogs {

const std::vector<Template>& Templates() {
  using namespace dialog_templates;
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<Template> templates{
      {"GDPRDialog", GDPRDialog::BuildTemplate},
      {"PrivacySettingsDialog", PrivacySettingsDialog::BuildTemplate},
      {"AgreementDialog", AgreementDialog::BuildTemplate},
      {"ScrollableMessageDialog",
       [](engine::SceneObject* parent) {
         // NoticeConfirmer shows both the data-privacy and the reboot notice in this one dialog.
         return BuildDialog<ScrollableMessageDialog>(parent, "ScrollableMessageDialog",
                                                     WireMessage<ScrollableMessageDialog>);
       }},
  };
  return templates;
}

}  // namespace privacy_dialogs

}  // namespace hv
