/*
 * Asks for consent and turns the click into an answer. The two answer buttons publish true or
 * false and then close the dialog, while the policy button publishes its click and leaves the
 * dialog open. GDPRConfirmer listens to both streams, handing the answer to the waiting
 * confirmation and opening the policy page.
 */
#include "Privacy/GDPRDialog.h"

#include "Privacy/PrivacySettingsService.h"
#include "Privacy/PrivacyTemplateParts.h"

namespace hv {

void GDPRDialog::OnCreate() {
  Dialog::OnCreate();
  // With both settings off, neither a tap outside nor the back key dismisses the dialog without an
  // answer.
  IsOutsideTouchCloseEnabled = false;
  IsAndroidBackKeyEnabled = false;
}

void GDPRDialog::OnStart() {
  Dialog::OnStart();
  // The listeners capture a plain this, so AddTo(this) is what ties them to the dialog's lifetime.
  if (auto* b = consentButton_.Get()) b->onClick.AddListener([this] { OnConsent(); }).AddTo(this);
  if (auto* b = dontConsentButton_.Get()) b->onClick.AddListener([this] { OnDontConsent(); }).AddTo(this);
  if (auto* b = privacyPolicyButton_.Get()) {
    b->onClick.AddListener([this] { onPrivacyPolicyClicked_.OnNext(engine::Unit{}); }).AddTo(this);
  }
}

void GDPRDialog::OnConsent() {
  // The answer goes out before the closing starts, so subscribers have it by then.
  onConsentClicked_.OnNext(true);
  Close();
}

void GDPRDialog::OnDontConsent() {
  onConsentClicked_.OnNext(false);
  Close();
}

engine::SceneObject* GDPRDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace privacy_templates;
  return BuildDialog<GDPRDialog>(parent, "GDPRDialog", [](GDPRDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({680, 520});
    Text(&body, "Title", {0, 190}, {600, 60}, 36, "GDPR_DIALOG_TITLE");
    Text(&body, "Message", {0, 60}, {620, 180}, 26, "GDPR_DIALOG_MESSAGE");
    auto* policy = Button(&body, "PrivacyPolicyButton", {0, -70}, {300, 60}, "GDPR_DIALOG_PRIVACY_POLICY");
    auto* dont = Button(&body, "DontConsentButton", {-160, -180}, {280, 80}, "GDPR_DIALOG_DONT_CONSENT");
    auto* consent = Button(&body, "ConsentButton", {160, -180}, {280, 80}, "GDPR_DIALOG_CONSENT");
    // Consent comes first and refusal second, unlike the order of creation above.
    dialog.SetParts(consent, dont, policy);
  });
}

engine::Task<bool> GDPRConfirmer::ConfirmAsync() {
  // The local copy lets the callbacks hold the service pointer without capturing this confirmer.
  PrivacySettingsService* privacy = privacy_;
  auto confirming = ConfirmWithDialog<GDPRDialog>(false, [privacy](GDPRDialog& dialog, std::function<void(bool)> answer) {
    dialog.OnConsentClickedAsObservable().Subscribe([answer](bool ok) { answer(ok); }).AddTo(&dialog);
    dialog.OnPrivacyPolicyClickedAsObservable()
        .Subscribe([privacy](const engine::Unit&) { privacy->OpenPrivacyPolicyPage(); })
        .AddTo(&dialog);
  });
  co_return co_await confirming;
}

}  // namespace hv
