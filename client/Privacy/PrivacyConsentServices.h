#pragma once
// PrivacyConsentServices: the consent, terms, network, settings and quit flows of the
// framework's standard dialogs, on the GDPR consent, the terms agreement and the preset
// dialogs. BindPrivacyServices binds it over the framework's stand-in, and binds the
// engine analytics' data-privacy facility to the deployment's page.
//
//   hv::BindPrivacyServices();
//   co_await hv::ServiceLocator::Get<hv::GFIConsentServices>()->ConfirmGDPRAsync();
//
// Main thread only.

#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/Membership/AgreementService.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"

#include "View/UI/DialogService.h"

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv {

class PrivacyConsentServices : public GFIConsentServices {
 public:
  using Dependencies = engine::Deps<AppService<GDPRService>, AppService<UserSettingsDialogSettings>,
                                    AppService<PrivacySettingsService>, AppService<AgreementService>,
                                    AppService<DialogService>>;
  PrivacyConsentServices(GDPRService* gdpr, UserSettingsDialogSettings* settingsDialog,
                         PrivacySettingsService* privacy, AgreementService* agreements, DialogService* dialogs)
      : gdpr_(gdpr), settingsDialog_(settingsDialog), privacy_(privacy), agreements_(agreements), dialogs_(dialogs) {}

  bool GDPRNeeded() override;
  bool GDPRRefused() override;
  engine::Task<void> ConfirmGDPRAsync() override;
  engine::Task<bool> HasConsentedAsync() override;
  engine::Observable<bool> OnConsentChangedAsObservable() override;
  bool IsPrivacySettingsEnabled() override;
  engine::Task<void> ConfirmDataPrivacyNoticeAsync() override;
  engine::Task<void> ConfirmAgreementAsync() override;
  bool IsConnected() override;
  engine::Task<void> ShowNetworkErrorWhileOfflineAsync() override;
  engine::Task<IDialog*> ShowSettingDialogAsync() override;
  engine::Task<void> ShowAppQuitDialogAsync() override;

 private:
  GDPRService* gdpr_;
  UserSettingsDialogSettings* settingsDialog_;
  PrivacySettingsService* privacy_;
  AgreementService* agreements_;
  DialogService* dialogs_;
};

void BindPrivacyServices();

namespace privacy_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};
// The consent, privacy settings, notice and agreement dialogs.
const std::vector<Template>& Templates();

}  // namespace privacy_dialogs

}  // namespace hv
