/*
 * Joins a stored yes-or-no answer, the dialog that asks for it and the web page that explains it.
 * The service reduces the consent questions to one private check of the stored answer, so the
 * shared consent helpers see either "ask" or "accepted". ConfirmAsync takes a confirmer from the
 * caller, and the dialog reports the press through an observable instead of storing anything in
 * its own interface. A separate service resolves and opens the official accounts from the same
 * membership settings.
 */
#pragma once
// AgreementService: the user's acceptance of the terms of use, a consent whose only
// answer is acceptance (stored under Agreement; nothing withdraws it). The sign-up
// scene stores it, and the start-up can ask with the agreement dialog, which blocks
// until accepted.
//
//   auto* terms = hv::ServiceLocator::Get<hv::AgreementService>();
//   AgreementConfirmer confirmer;
//   co_await terms->ConfirmAsync(&confirmer);   // nothing when already accepted
//
// Main thread only.

#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/Membership/Consent.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "GameFramework/Presets/Dialog/GFIFooterActions.h"

#include "Base/AppService.h"
#include "Base/DeviceService.h"
#include "Base/Settings/SettingsService.h"
#include "Localize/LanguageService.h"
#include "View/UI/Dialog.h"
#include "View/UI/IAssetsLoader.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

struct AgreementSettings {
  static constexpr bool Enabled = true;
};

// Keeps plain pointers to both services and frees neither, so they have to outlive this object.
class TermsOfUseSettings {
 public:
  TermsOfUseSettings(LanguageService* languages, MembershipSettings* membership)
      : languages_(languages), membership_(membership) {}

  std::string DefaultTermsOfUseBaseUrlsLanguageCode = "en";
  // A base of B gives B/ja for the app language ja, while fr, which is not listed, gives B/en. A
  // code added here becomes part of the address, so a page has to exist under it.
  std::vector<std::string> TermsOfUseSupportedLanguageCodes{"en", "ja"};
  // The base address (from MembershipSettings), "/" and the app language's code when
  // supported, else the default code.
  std::string GetTermsOfUseUrl() const;
  bool IsLanguageSupported(const std::string& langCode) const;

 private:
  LanguageService* languages_;
  MembershipSettings* membership_;
};

class AgreementService : public Service<AgreementService>, public IConsenter<bool> {
 public:
  using Dependencies =
      engine::Deps<AppService<SettingsService>, AppService<LanguageService>, AppService<MembershipSettings>>;
  // Only the settings service is kept directly; the other two are passed on to the URL builder.
  AgreementService(SettingsService* settings, LanguageService* languages, MembershipSettings* membership)
      : settings_(settings), termsOfUseSettings_(languages, membership) {}
  // Cancels the tokens taken from lifetime_, so a confirmation that holds one and resumes after
  // this point throws at its check and does not call Consent on a destroyed service.
  ~AgreementService() override { lifetime_.Cancel(); }
  // ConfirmDefaultAsync clears this flag before it asks and sets it after a negative answer, which
  // also releases callers waiting in HasConsentedDefaultAsync.
  bool Canceled() const override { return canceled_; }
  void SetCanceled(bool canceled) override { canceled_ = canceled; }
  // The exact opposite of Truthy and Consented. The gate in HasConsentedDefaultAsync therefore
  // gives true whenever no question is needed. Keep the three on the same check, or a waiting
  // caller could be released with a contradictory answer.
  bool Needed() override { return !Accepted(); }
  bool Truthy() override { return Accepted(); }
  bool Consented() override { return Accepted(); }
  void Consent() override;

  engine::Task<void> ConfirmAsync(IAgreementConfirmer* confirmer);
  void OpenTermsOfServicePage();

  std::string AppIconTextureAddress;
  const TermsOfUseSettings& GetTermsOfUseSettings() const { return termsOfUseSettings_; }

 private:
  bool Accepted();
  SettingsService* settings_;
  bool canceled_ = false;
  engine::CancellationTokenSource lifetime_;
  TermsOfUseSettings termsOfUseSettings_;
};

class AgreementDialog : public Dialog, public IAppIconTextureApplier, public engine::Injectable {
 public:
  HV_INJECT(AppService<AgreementService>)
  void Construct(AgreementService* agreements) { agreements_ = agreements; }
  void ApplyTexture(std::shared_ptr<engine::Texture2D> texture) override;
  engine::Observable<engine::Unit> OnConsentClickedAsObservable() const { return onConsentClicked_.AsObservable(); }
  void OnConsent();
  void OnTermsOfService();

  void SetParts(engine::RawImage* icon, engine::Button* consent, engine::Button* termsOfService) {
    iconImage_ = icon;
    consentButton_ = consent;
    termsOfServiceButton_ = termsOfService;
  }

  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::RawImage> iconImage_;
  engine::Ref<engine::Button> consentButton_;
  engine::Ref<engine::Button> termsOfServiceButton_;
  engine::Subject<engine::Unit> onConsentClicked_;
  // Null until Construct has run.
  AgreementService* agreements_ = nullptr;
};

class AgreementConfirmer : public IAgreementConfirmer {
 public:
  AgreementConfirmer();
  // Goes through IconTextureLoader without a check, so the public pointer has to be set whenever
  // this is called.
  void SetAppIconTextureAddress(std::string address) override { IconTextureLoader->SetIconTextureAddress(std::move(address)); }
  engine::Task<bool> ConfirmAsync() override;
  std::shared_ptr<GFAppIconTextureLoader> IconTextureLoader;
};

class OfficialAccountService : public Service<OfficialAccountService> {
 public:
  using Dependencies = engine::Deps<AppService<MembershipSettings>, AppService<DeviceService>>;
  OfficialAccountService(MembershipSettings* membership, DeviceService* devices)
      : membership_(membership), devices_(devices) {}

  OfficialAccount GetOfficialAccount(OfficialAccountType type) const;
  // The app link when its app is installed, else the web address.
  virtual void Oepn(OfficialAccountType type);

 private:
  MembershipSettings* membership_;
  DeviceService* devices_;
};

}  // namespace hv
