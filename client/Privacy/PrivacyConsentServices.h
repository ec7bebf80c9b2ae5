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

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv {

class PrivacyConsentServices : public GFIConsentServices {
 public:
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
