#include "Core/Services/Settings/FooterActions.h"

#include "GameFramework/Membership/AgreementService.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"
#include "Support/SupportDialogs.h"

#include "View/UI/DialogService.h"

namespace hv {

bool FooterActions::IsGDPRTargetLocale() { return ServiceLocator::Get<GDPRService>()->IsGDPRTargetLocale(); }

void FooterActions::OpenOfficialAccount(OfficialAccountType type) { ServiceLocator::Get<OfficialAccountService>()->Oepn(type); }

void FooterActions::OpenTermsOfService() { ServiceLocator::Get<AgreementService>()->OpenTermsOfServicePage(); }

void FooterActions::OpenPrivacyPolicy() { ServiceLocator::Get<PrivacySettingsService>()->OpenPrivacyPolicyPage(); }

engine::Task<void> FooterActions::ShowPrivacySettingsAsync() {
  auto* privacy = ServiceLocator::Get<PrivacySettingsService>();
  auto settings = privacy->ConfirmAsync(std::static_pointer_cast<IPrivacySettingsConfirmer>(
      std::make_shared<PrivacySettingsConfirmer>(std::make_shared<DefaultPrivacySettingsHandler>())));
  co_await settings;
  if (ServiceLocator::Get<PrivacySettingsService>()->IsRebootRecomended()) {
    auto notice = ServiceLocator::Get<PrivacySettingsService>()->ConfirmAsync(
        std::static_pointer_cast<IRebootNoticeConfirmer>(std::make_shared<RebootNoticeConfirmer>()));
    co_await notice;
  }
}

engine::Task<void> FooterActions::ShowCustomerSupportAsync() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<SupportDialog>(nullptr, {});
  SupportDialog* dialog = co_await load;
  if (dialog) dialog->Show();
}

}  // namespace hv
