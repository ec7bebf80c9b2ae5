#pragma once
// GDPRDialog: the consent question, with consent, don't-consent and privacy-policy
// buttons; an outside touch and the back key do not close it. GDPRConfirmer shows it and
// answers true only for the consent button.

#include "GameFramework/Membership/Consent.h"
#include "Privacy/PrivacySettingsService.h"

#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"

namespace hv {

class GDPRDialog : public Dialog {
 public:
  engine::Observable<bool> OnConsentClickedAsObservable() const { return onConsentClicked_.AsObservable(); }
  engine::Observable<engine::Unit> OnPrivacyPolicyClickedAsObservable() const {
    return onPrivacyPolicyClicked_.AsObservable();
  }
  // Each answers first, then closes.
  void OnConsent();
  void OnDontConsent();

  void SetParts(engine::Button* consent, engine::Button* dontConsent, engine::Button* privacyPolicy) {
    consentButton_ = consent;
    dontConsentButton_ = dontConsent;
    privacyPolicyButton_ = privacyPolicy;
  }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::Button> consentButton_;
  engine::Ref<engine::Button> dontConsentButton_;
  engine::Ref<engine::Button> privacyPolicyButton_;
  engine::Subject<bool> onConsentClicked_;
  engine::Subject<engine::Unit> onPrivacyPolicyClicked_;
};

class GDPRConfirmer : public IGDPRConfirmer {
 public:
  explicit GDPRConfirmer(PrivacySettingsService* privacy) : privacy_(privacy) {}
  engine::Task<bool> ConfirmAsync() override;
  void OnPrivacyPolicyClicked() { privacy_->OpenPrivacyPolicyPage(); }

 private:
  PrivacySettingsService* privacy_;
};

}  // namespace hv
