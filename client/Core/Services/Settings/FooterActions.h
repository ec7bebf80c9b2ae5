#pragma once
// FooterActions: what the settings footer's entries do in this app: the official accounts
// and the terms page (membership), the privacy policy and the privacy settings with the
// reboot notice (privacy), and the support form. Bound by the app over the framework's
// stand-in.
//
//   hv::ServiceLocator::Bind<hv::GFIFooterActions, hv::FooterActions>();
//
// Main thread only.

#include "GameFramework/Presets/Dialog/GFIFooterActions.h"

namespace hv {

class FooterActions final : public GFIFooterActions {
 public:
  bool IsGDPRTargetLocale() override;
  void OpenOfficialAccount(OfficialAccountType type) override;
  void OpenTermsOfService() override;
  void OpenPrivacyPolicy() override;
  engine::Task<void> ShowPrivacySettingsAsync() override;
  engine::Task<void> ShowCustomerSupportAsync() override;
};

}  // namespace hv
