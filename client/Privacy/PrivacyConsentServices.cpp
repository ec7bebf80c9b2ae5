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

namespace {

GDPRService& Gdpr() { return *ServiceLocator::Get<GDPRService>(); }

}  // namespace

bool PrivacyConsentServices::GDPRNeeded() { return Gdpr().Needed(); }
bool PrivacyConsentServices::GDPRRefused() { return Gdpr().Refused(); }

engine::Task<void> PrivacyConsentServices::ConfirmGDPRAsync() {
  GDPRConfirmer confirmer;
  auto confirming = Gdpr().ConfirmAsync(&confirmer);
  co_await confirming;
}

engine::Task<bool> PrivacyConsentServices::HasConsentedAsync() {
  auto gate = Gdpr().HasConsentedAsync();
  co_return co_await gate;
}

engine::Observable<bool> PrivacyConsentServices::OnConsentChangedAsObservable() {
  return Gdpr().OnConsentChangedAsObservable();
}

bool PrivacyConsentServices::IsPrivacySettingsEnabled() {
  auto enabled = ServiceLocator::Get<UserSettingsDialogSettings>()->FindIntArray("EnabledFooterContentTypes");
  if (!enabled) return false;
  const auto privacy = static_cast<std::int32_t>(FooterContent::Type::PrivacySettings);
  return std::find(enabled->begin(), enabled->end(), privacy) != enabled->end();
}

engine::Task<void> PrivacyConsentServices::ConfirmDataPrivacyNoticeAsync() {
  auto confirming = ServiceLocator::Get<PrivacySettingsService>()->ConfirmAsync(
      std::static_pointer_cast<IDataPrivacyNoticeConfirmer>(std::make_shared<DataPrivacyNoticeConfirmer>()));
  co_await confirming;
}

engine::Task<void> PrivacyConsentServices::ConfirmAgreementAsync() {
  AgreementConfirmer confirmer;
  // Play waits for the terms: a dialog that ended without acceptance is asked again.
  while (ServiceLocator::Get<AgreementService>()->Needed()) {
    auto confirming = ServiceLocator::Get<AgreementService>()->ConfirmAsync(&confirmer);
    co_await confirming;
    if (ServiceLocator::Get<AgreementService>()->Needed()) {
      auto frame = engine::NextFrame();
      co_await frame;
    }
  }
}

bool PrivacyConsentServices::IsConnected() { return NetworkErrorDialog::IsConnected(); }

engine::Task<void> PrivacyConsentServices::ShowNetworkErrorWhileOfflineAsync() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<NetworkErrorDialog>(nullptr, {});
  NetworkErrorDialog* dialog = co_await load;
  if (!dialog) co_return;
  auto showing = dialog->ShowWhileOfflineAsync({});
  co_await showing;
}

engine::Task<IDialog*> PrivacyConsentServices::ShowSettingDialogAsync() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<UserSettingsDialog>(nullptr, {});
  UserSettingsDialog* dialog = co_await load;
  if (dialog) dialog->Show();
  co_return dialog;
}

engine::Task<void> PrivacyConsentServices::ShowAppQuitDialogAsync() {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<AppQuitDialog>(nullptr, {});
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
  static const std::vector<Template> templates{
      {"GDPRDialog", GDPRDialog::BuildTemplate},
      {"PrivacySettingsDialog", PrivacySettingsDialog::BuildTemplate},
      {"AgreementDialog", AgreementDialog::BuildTemplate},
      {"ScrollableMessageDialog",
       [](engine::SceneObject* parent) {
         return BuildDialog<ScrollableMessageDialog>(parent, "ScrollableMessageDialog",
                                                     WireMessage<ScrollableMessageDialog>);
       }},
  };
  return templates;
}

}  // namespace privacy_dialogs

}  // namespace hv
