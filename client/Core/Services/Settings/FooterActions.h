#pragma once
// FooterActions: what the settings footer's entries do in this app: the official accounts
// and the terms page (membership), the privacy policy and the privacy settings with the
// reboot notice (privacy), and the support form. Bound by the app over the framework's
// stand-in.
//
//   hv::ServiceLocator::Bind<hv::GFIFooterActions, hv::FooterActions>();
//
// Main thread only.

#include "GameFramework/Membership/AgreementService.h"
#include "GameFramework/Presets/Dialog/GFIFooterActions.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"
#include "View/UI/DialogService.h"

namespace hv {

class FooterActions final : public GFIFooterActions {
 public:
  using Dependencies = engine::Deps<AppService<GDPRService>, AppService<OfficialAccountService>,
                                    AppService<AgreementService>, AppService<PrivacySettingsService>,
                                    AppService<DialogService>, AppService<IDataPrivacyFacility>,
                                    AppService<MembershipSettings>>;
  FooterActions(GDPRService* gdpr, OfficialAccountService* accounts, AgreementService* agreement,
                PrivacySettingsService* privacy, DialogService* dialogs, IDataPrivacyFacility* privacyFacility,
                MembershipSettings* membership)
      : gdpr_(gdpr),
        accounts_(accounts),
        agreement_(agreement),
        privacy_(privacy),
        dialogs_(dialogs),
        privacyFacility_(privacyFacility),
        membership_(membership) {}

  bool IsGDPRTargetLocale() override;
  void OpenOfficialAccount(OfficialAccountType type) override;
  void OpenTermsOfService() override;
  void OpenPrivacyPolicy() override;
  engine::Task<void> ShowPrivacySettingsAsync() override;
  engine::Task<void> ShowCustomerSupportAsync() override;

 private:
  GDPRService* gdpr_;
  OfficialAccountService* accounts_;
  AgreementService* agreement_;
  PrivacySettingsService* privacy_;
  DialogService* dialogs_;
  IDataPrivacyFacility* privacyFacility_;
  MembershipSettings* membership_;
};

}  // namespace hv
