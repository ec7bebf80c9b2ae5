/*
 * Passes each footer entry on to the service that does the work. The links are plain forwards,
 * while the two dialog entries are coroutines: privacy settings runs one confirmation and perhaps
 * a second after it, and customer support loads its dialog before showing it.
 */
#include "Core/Services/Settings/FooterActions.h"

#include "GameFramework/Membership/AgreementService.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"
#include "Support/SupportDialogs.h"

#include "View/UI/DialogService.h"

namespace hv {

bool FooterActions::IsGDPRTargetLocale() { return gdpr_->IsGDPRTargetLocale(); }

void FooterActions::OpenOfficialAccount(OfficialAccountType type) { accounts_->Oepn(type); }

void FooterActions::OpenTermsOfService() { agreement_->OpenTermsOfServicePage(); }

void FooterActions::OpenPrivacyPolicy() { privacy_->OpenPrivacyPolicyPage(); }

engine::Task<void> FooterActions::ShowPrivacySettingsAsync() {
  PrivacySettingsService* privacy = privacy_;
  auto settings = privacy->ConfirmAsync(std::static_pointer_cast<IPrivacySettingsConfirmer>(
      std::make_shared<PrivacySettingsConfirmer>(std::make_shared<DefaultPrivacySettingsHandler>(gdpr_, privacyFacility_, membership_))));
  co_await settings;
  // Checked after the first confirmation has finished, so the notice follows the state the
  // settings were left in and the two dialogs never overlap.
  if (privacy->IsRebootRecomended()) {
    auto notice = privacy->ConfirmAsync(
        std::static_pointer_cast<IRebootNoticeConfirmer>(std::make_shared<RebootNoticeConfirmer>()));
    co_await notice;
  }
}

engine::Task<void> FooterActions::ShowCustomerSupportAsync() {
  auto load = dialogs_->LoadDialogAsync<SupportDialog>(nullptr, {});
  SupportDialog* dialog = co_await load;
  // The load can end with null; then nothing is shown and the task completes normally.
  if (dialog) dialog->Show();
}

}  // namespace hv
