/*
 * Asks the user to accept the terms of use, remembers the answer in the settings, and opens the
 * terms page and the official social accounts. The service passes itself and a confirmer to the
 * shared consent flow; the confirmer shows the dialog, whose consent click becomes the answer
 * true. Page addresses come from the membership settings, and both the terms page and the account
 * links end in one helper that opens the browser.
 */
#include "GameFramework/Membership/AgreementService.h"

#include "Base/DeviceService.h"
#include "Base/Settings/SettingsService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Text/Uri.h"

#include <algorithm>

namespace hv {

namespace {

void OpenInBrowser(const std::string& url) {
  // An unconfigured page ends in a log entry, so callers can pass on an empty address without
  // checking it.
  if (url.empty()) {
    engine::Debug::LogWarning("membership: no address is configured for this page");
    return;
  }
  engine::Application::Instance().OpenURL(url);
}

}  // namespace

/* TermsOfUseSettings */

bool TermsOfUseSettings::IsLanguageSupported(const std::string& langCode) const {
  return std::find(TermsOfUseSupportedLanguageCodes.begin(), TermsOfUseSupportedLanguageCodes.end(), langCode) !=
         TermsOfUseSupportedLanguageCodes.end();
}

// Joins base and language code with a slash, so the base is configured without one at its end: a
// base ending in "/terms" gives "/terms/en" when "en" is supported. An unsupported language falls
// back to the default code, and an empty base gives an empty result, which the opener only logs.
std::string TermsOfUseSettings::GetTermsOfUseUrl() const {
  std::string code = LanguageService::GetLanguageCode(languages_->GetLanguage());
  if (!IsLanguageSupported(code)) code = DefaultTermsOfUseBaseUrlsLanguageCode;
  const std::string& base = membership_->termsOfUseBaseUrl;
  if (base.empty()) return {};
  return base + "/" + code;
}

/* AgreementService */

bool AgreementService::Accepted() { return settings_->GetBool(SettingsKey::Agreement, false); }

// Writes the flag that Accepted reads; until then the missing setting counts as not accepted.
void AgreementService::Consent() { settings_->SetBool(SettingsKey::Agreement, true); }

engine::Task<void> AgreementService::ConfirmAsync(IAgreementConfirmer* confirmer) {
  // The icon address must reach the confirmer before the flow starts, because its dialog loads the
  // icon through it. The confirmer may be null.
  if (confirmer) confirmer->SetAppIconTextureAddress(AppIconTextureAddress);
  auto confirming = ConsenterExtensions::ConfirmDefaultAsync<bool>(*this, confirmer, lifetime_.Token());
  co_await confirming;
}

void AgreementService::OpenTermsOfServicePage() { OpenInBrowser(termsOfUseSettings_.GetTermsOfUseUrl()); }

/* AgreementDialog */

void AgreementDialog::OnCreate() {
  // The base step runs first, so the two values set below are the ones that remain.
  Dialog::OnCreate();
  // Only the consent button ends it.
  IsOutsideTouchCloseEnabled = false;
  IsAndroidBackKeyEnabled = false;
}

void AgreementDialog::OnStart() {
  Dialog::OnStart();
  // AddTo ties the listener to the dialog, which its lambda captures as a bare pointer. A template
  // without this button is tolerated.
  if (auto* b = consentButton_.Get()) b->onClick.AddListener([this] { OnConsent(); }).AddTo(this);
  if (auto* b = termsOfServiceButton_.Get()) b->onClick.AddListener([this] { OnTermsOfService(); }).AddTo(this);
}

void AgreementDialog::OnConsent() {
  // The click is published before closing, because the confirmer's subscription is bound to the
  // dialog and has to turn it into an answer while the dialog is still there.
  onConsentClicked_.OnNext(engine::Unit{});
  Close();
}

// Leaves the dialog open, so the user can read the page and then still consent.
void AgreementDialog::OnTermsOfService() { agreements_->OpenTermsOfServicePage(); }

void AgreementDialog::ApplyTexture(std::shared_ptr<engine::Texture2D> texture) {
  // With no texture loaded the image stays as it is and the dialog remains usable.
  if (!texture) return;
  if (auto* icon = iconImage_.Get()) icon->SetTexture(std::move(texture));
}

engine::SceneObject* AgreementDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<AgreementDialog>(parent, "AgreementDialog", [](AgreementDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({640, 520});
    // Captures the body by reference, so it may only be used while the template is being built.
    auto label = [&body](const char* name, engine::Vector2 position, engine::Vector2 size, float fontSize,
                         const char* key) {
      auto* o = MakeRect(name, &body);
      Rect(o).SetAnchoredPosition(position);
      Rect(o).SetSizeDelta(size);
      auto* text = o->AddComponent<engine::Label>();
      text->SetColor(kTextColor);
      text->SetFontSize(fontSize);
      text->SetAlignment(engine::Alignment::MiddleCenter);
      text->SetRaycastTarget(false);
      o->AddComponent<LocalizedText>()->SetKey(key);
      return text;
    };
    auto* icon = MakeRect("Icon", &body);
    Rect(icon).SetAnchoredPosition({0, 170});
    Rect(icon).SetSizeDelta({120, 120});
    auto* iconImage = icon->AddComponent<engine::RawImage>();
    label("Title", {0, 80}, {560, 60}, 36, "AGREEMENT_DIALOG_TITLE");
    label("Message", {0, -10}, {580, 110}, 26, "AGREEMENT_DIALOG_MESSAGE");
    auto* terms = MakeButton("TermsOfServiceButton", &body, {-150, -170});
    // Two buttons 260 wide with positions 300 apart leave a gap of 40 between them.
    Rect(&terms->object()).SetSizeDelta({260, 80});
    auto* consent = MakeButton("ConsentButton", &body, {150, -170});
    Rect(&consent->object()).SetSizeDelta({260, 80});
    // std::pair deduces const char* for both keys, so the two pairs share one type although the
    // literals differ in length, as the braced list requires.
    for (auto [button, key] : {std::pair{terms, "SETTINGS_FOOTER_TERMS"}, std::pair{consent, "AGREEMENT_DIALOG_CONSENT"}}) {
      auto* t = MakeRect("Text", &button->object());
      Stretch(t);
      auto* text = t->AddComponent<engine::Label>();
      text->SetColor(engine::Color::White());
      text->SetFontSize(26);
      text->SetAlignment(engine::Alignment::MiddleCenter);
      // The text covers the whole button and would otherwise take the touch meant for it.
      text->SetRaycastTarget(false);
      t->AddComponent<LocalizedText>()->SetKey(key);
    }
    // Consent comes before terms here, the reverse of their creation. Both have the same type, so
    // swapping them would still compile and exchange what the buttons do.
    dialog.SetParts(iconImage, consent, terms);
  });
}

/* AgreementConfirmer */

AgreementConfirmer::AgreementConfirmer() : IconTextureLoader(std::make_shared<GFAppIconTextureLoader>()) {
  IconTextureLoader->SetIconTextureAddress("");
}

engine::Task<bool> AgreementConfirmer::ConfirmAsync() {
  // With agreements disabled no dialog is shown and the answer is false, so nothing is reported as
  // accepted.
  if (!AgreementSettings::Enabled) co_return false;
  // The callbacks hold this copy of the shared pointer, which keeps the loader alive even if the
  // confirmer goes away while the dialog is open.
  auto loader = IconTextureLoader;
  auto confirming = ConfirmWithDialog<AgreementDialog>(
      false, [loader](AgreementDialog& dialog, std::function<void(bool)> answer) {
        dialog.AssetsLoader = loader;
        // The texture is fetched from the loader only once loading is reported done. Capturing the
        // dialog by reference is possible because AddTo ends the subscription with it.
        dialog.OnAssetsLoadedAsObservable()
            .Subscribe([&dialog, loader](const engine::Unit&) { dialog.ApplyTexture(loader->IconTexture()); })
            .AddTo(&dialog);
        dialog.OnConsentClickedAsObservable().Subscribe([answer](const engine::Unit&) { answer(true); }).AddTo(&dialog);
      });
  co_return co_await confirming;
}

/* OfficialAccountService */

OfficialAccount OfficialAccountService::GetOfficialAccount(OfficialAccountType type) const {
  const auto& s = *membership_;
  switch (type) {
    case OfficialAccountType::TWITTER:
      // Names are escaped so that a character such as "&" stays part of the value and does not
      // start another query parameter.
      return {s.twitterUrl, "twitter://user?screen_name=" + engine::Uri::EscapeComponent(s.twitterScreenName),
              "com.twitter.android"};
    case OfficialAccountType::FACEBOOK:
      return {s.facebookUrl, "fb://profile/" + engine::Uri::EscapeComponent(s.facebookPageId), "com.facebook.katana"};
    case OfficialAccountType::INSTAGRAM:
      return {s.instagramUrl, "instagram://user?username=" + engine::Uri::EscapeComponent(s.instagramUserName),
              "com.instagram.android"};
  }
  // Reached only for a value outside the enumerators handled above; the account is then empty.
  return {};
}

void OfficialAccountService::Oepn(OfficialAccountType type) {
  const OfficialAccount account = GetOfficialAccount(type);
  const bool installed = devices_->IsInstalled(account.UrlScheme, account.PackageName);
  OpenInBrowser(installed ? account.UrlScheme : account.Url);
}

}  // namespace hv
