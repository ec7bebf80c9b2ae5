/*
 * Runs the privacy settings dialog from opening to the restart advice. PrivacySettingsService
 * keeps the confirmer, starts the handler's address fetch and then lets the confirmer show the
 * dialog. The confirmer passes button and toggle events to the handler, which opens pages, stores
 * the GDPR answer and signals when the address has arrived. The service also forwards a return of
 * focus to the handler, which refreshes the remote settings after a visit to the data-privacy
 * page. The notices take a shorter path: they share one message dialog and involve no handler.
 */
#include "Privacy/PrivacySettingsService.h"

#include "GameFramework/GFRemoteConfigService.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacyTemplateParts.h"

#include "Localize/LocalizationService.h"
#include "View/UI/ScrollableMessageDialog.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"

#include <algorithm>

namespace hv {

namespace {

// An empty address is logged and opens nothing, so callers need not check their configured page
// first.
void OpenInBrowser(const std::string& url) {
  if (url.empty()) {
    engine::Debug::LogWarning("privacy: no address is configured for this page");
    return;
  }
  engine::Application::Instance().OpenURL(url);
}

}  // namespace

/* DeploymentDataPrivacyFacility */

void DeploymentDataPrivacyFacility::FetchDataPrivacyUrl(std::function<void(std::string)> onSuccess,
                                                        std::function<void(std::string)> onFailure) {
  const std::string& url = membership_->dataPrivacyUrl;
  // One of the two callbacks runs before this function returns, so a caller must have its result
  // holder ready before the call.
  if (url.empty()) {
    onFailure("no data-privacy page is configured");
  } else {
    onSuccess(url);
  }
}

void DeploymentDataPrivacyFacility::RefreshRemoteSettings() { remoteConfig_->Fetch(); }

/* DefaultPrivacySettingsHandler */

DefaultPrivacySettingsHandler::DefaultPrivacySettingsHandler(GDPRService* gdpr, IDataPrivacyFacility* facility,
                                                             MembershipSettings* membership)
    : gdpr_(gdpr),
      facility_(facility),
      membership_(membership),
      initialGDPRState_(gdpr->GetState()),
      fetched_(std::make_shared<engine::ReplaySubject<engine::Unit>>()) {}

bool DefaultPrivacySettingsHandler::IsOptOutPersonalData() { return gdpr_->Refused(); }

bool DefaultPrivacySettingsHandler::IsPersoanlDataPolicyChanged() {
  // Compared with the status read when this handler was constructed, so a new handler starts a new
  // comparison. From CONSENT (1), a switch to NOT_CONSENT (2) is a change, and switching back to 1
  // is none.
  return gdpr_->GetState() != initialGDPRState_;
}

engine::Task<std::pair<bool, std::string>> DefaultPrivacySettingsHandler::InternalFetchDataPrivacyUrlAsync() {
  // Both callbacks share ownership of the result, so it still exists if the facility answers late.
  // The pair carries the address after true and the reason after false.
  auto result = std::make_shared<engine::TaskCompletionSource<std::pair<bool, std::string>>>();
  facility_->FetchDataPrivacyUrl(
      [result](std::string url) { result->TrySetResult(std::pair{true, std::move(url)}); },
      [result](std::string reason) { result->TrySetResult(std::pair{false, std::move(reason)}); });
  auto done = result->GetTask();
  co_return co_await done;
}

engine::Task<void> DefaultPrivacySettingsHandler::FetchDataPrivacyUrlAsync() {
  // The subject is shared: the handler may go while the fetch runs.
  auto fetched = fetched_;
  // A known address is not fetched again; only the signal is repeated.
  if (!dataPrivacyUrl_.empty()) {
    fetched->OnNext(engine::Unit{});
    co_return;
  }
  auto fetching = InternalFetchDataPrivacyUrlAsync();
  auto [ok, text] = co_await fetching;
  // No signal on failure, so the dialog's opt-out button stays disabled.
  if (!ok) co_return;
  dataPrivacyUrl_ = text;
  // The subject replays this to later subscribers. The fetch starts before the dialog exists and
  // may finish first, and the button is still enabled then.
  fetched->OnNext(engine::Unit{});
}

void DefaultPrivacySettingsHandler::HandleDataPrivacyPageURL() {
  OpenInBrowser(dataPrivacyUrl_);
  // Two records of the visit: this flag asks for one refresh when focus returns, while opened_
  // lets the service remember the visit for its restart advice.
  dataPrivacyPageOpened_ = true;
  opened_.OnNext(engine::Unit{});
}

void DefaultPrivacySettingsHandler::HandleVanduPrivacyPolicyURL() {
  OpenInBrowser(membership_->engineMakerPrivacyPolicyUrl);
}

void DefaultPrivacySettingsHandler::HandlePersoanlDataCollectionPolicy(bool enabled) {
  auto* gdpr = gdpr_;
  // The answer is stored as soon as the toggle is switched, while the dialog is still open; there
  // is no separate step to apply it.
  if (enabled) {
    gdpr->Consent();
  } else {
    gdpr->Refuse();
  }
}

void DefaultPrivacySettingsHandler::HanldeApplicationFocused() {
  if (!dataPrivacyPageOpened_) return;
  // Cleared before the refresh, so one opened page leads to one refresh and later focus changes
  // cause none.
  dataPrivacyPageOpened_ = false;
  facility_->RefreshRemoteSettings();
}

/* PrivacySettingsDialog */

void PrivacySettingsDialog::OnCreate() {
  Dialog::OnCreate();
  // The button stays off until an address has been fetched. The parts must be set before this
  // method runs: a null part is skipped and gets no listener.
  SetIsOptOutButtonEnabled(false);
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); }).AddTo(this);
  if (auto* b = optOutPageButton_.Get()) b->onClick.AddListener([this] { optOut_.OnNext(engine::Unit{}); }).AddTo(this);
  if (auto* b = privacyPolicyButton_.Get()) {
    b->onClick.AddListener([this] { policy_.OnNext(engine::Unit{}); }).AddTo(this);
  }
  if (auto* t = personalDataToggleButton_.Get()) {
    // Only forwards the wish. The dialog stores nothing itself; the handler subscribed by the
    // confirmer does.
    t->OnClickAsObservable().Subscribe([this](bool on) { changing_.OnNext(on); }).AddTo(this);
  }
}

bool PrivacySettingsDialog::IsOptOutButtonEnabled() const {
  auto* b = optOutPageButton_.Get();
  // A dialog without this button reports it as disabled.
  return b && b->interactable();
}

void PrivacySettingsDialog::SetIsOptOutButtonEnabled(bool enabled) {
  if (auto* b = optOutPageButton_.Get()) b->SetInteractable(enabled);
}

bool PrivacySettingsDialog::IsPersonalDataCollectable() const {
  auto* t = personalDataToggleButton_.Get();
  return t && t->IsOn();
}

void PrivacySettingsDialog::SetIsPersonalDataCollectable(bool collectable) {
  if (auto* t = personalDataToggleButton_.Get()) t->SetIsOnWithoutNotify(collectable);
}

engine::SceneObject* PrivacySettingsDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace privacy_templates;
  return BuildDialog<PrivacySettingsDialog>(parent, "PrivacySettingsDialog", [](PrivacySettingsDialog& dialog,
                                                                                engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({680, 520});
    Text(&body, "Title", {0, 200}, {560, 60}, 36, "PRIVACY_SETTINGS_TITLE");
    auto* close = Button(&body, "CloseButton", {290, 200}, {80, 80}, "SETTINGS_CLOSE");
    auto* row = MakeRect("PersonalData", &body);
    Rect(row).SetAnchoredPosition({0, 70});
    Rect(row).SetSizeDelta({620, 90});
    auto* label = Text(row, "Title", {-110, 0}, {380, 80}, 28, "PRIVACY_SETTINGS_PERSONAL_DATA");
    label->SetAlignment(engine::Alignment::MiddleLeft);
    auto* toggleObject = MakeRect("Toggle", row);
    Rect(toggleObject).SetAnchoredPosition({220, 0});
    Rect(toggleObject).SetSizeDelta({160, 64});
    auto* toggle = toggleObject->AddComponent<ToggleButton>();
    // The on and off buttons take the same place and size inside the toggle, {0, 0} and {160, 64}.
    // The toggle learns which is which from SetOnButton and SetOffButton below.
    auto* on = Button(toggleObject, "OnButton", {0, 0}, {160, 64}, "SETTINGS_ON");
    on->object().GetComponent<engine::Image>()->SetColor(engine::Color8(76, 175, 80, 255).ToColor());
    auto* off = Button(toggleObject, "OffButton", {0, 0}, {160, 64}, "SETTINGS_OFF");
    off->object().GetComponent<engine::Image>()->SetColor(engine::Color8(158, 158, 158, 255).ToColor());
    toggle->SetOnButton(on);
    toggle->SetOffButton(off);
    auto* optOut = Button(&body, "OptOutPageButton", {0, -50}, {420, 70}, "PRIVACY_SETTINGS_OPT_OUT");
    auto* policy = Button(&body, "PrivacyPolicyButton", {0, -150}, {420, 70}, "SETTINGS_FOOTER_PRIVACY_POLICY");
    // The dialog reaches its controls only through these references. One left out would fail
    // silently, since the methods above skip null parts.
    dialog.SetParts(close, optOut, policy, toggle);
  });
}

/* PrivacySettingsConfirmer */

engine::Task<bool> PrivacySettingsConfirmer::ConfirmAsync() {
  auto handler = handler_;
  // Without a handler there is nothing to receive the choices, so no dialog is shown and the
  // result is false.
  if (!handler) co_return false;
  // Each choice goes to the handler as it is made, so the answer callback is not needed here. The
  // lambdas hold their own share of the handler, which keeps it alive for as long as the
  // subscriptions exist.
  auto confirming = ConfirmWithDialog<PrivacySettingsDialog>(
      true, [handler](PrivacySettingsDialog& dialog, std::function<void(bool)>) {
        dialog.OnOptOutPageRequestedAsObservable()
            .Subscribe([handler](const engine::Unit&) { handler->HandleDataPrivacyPageURL(); })
            .AddTo(&dialog);
        dialog.OnPrivacyPolicyPageRequestedAsObservable()
            .Subscribe([handler](const engine::Unit&) { handler->HandleVanduPrivacyPolicyURL(); })
            .AddTo(&dialog);
        dialog.OnPolicyChangingRequestedAsObservable()
            .Subscribe([handler](bool on) { handler->HandlePersoanlDataCollectionPolicy(on); })
            .AddTo(&dialog);
        // Shown, not switched: a stored NOT_SET stays NOT_SET until the user acts.
        dialog.SetIsPersonalDataCollectable(!handler->IsOptOutPersonalData());
        // The address may arrive at any time, so the subscription holds a checked reference and
        // does nothing if the dialog is gone.
        engine::Ref<PrivacySettingsDialog> ref(&dialog);
        handler->OnDataPrivacyUrlFetchedAsObservable()
            .Subscribe([ref](const engine::Unit&) {
              if (ref) ref->SetIsOptOutButtonEnabled(true);
            })
            .AddTo(&dialog);
      });
  co_return co_await confirming;
}

/* Notices */

engine::Task<bool> NoticeConfirmer::ConfirmNoticeAsync(std::string titleKey, std::string messageKey, bool onlyOk) {
  auto* texts = ServiceLocator::Get<LocalizationService>();
  const std::string title = texts->GetLocalizedValue(titleKey);
  const std::string message = texts->GetLocalizedValue(messageKey);
  if (title.empty() || message.empty()) co_return false;
  // Capturing by reference works because title, message and onlyOk live in this coroutine's frame,
  // which lasts until the wait below is over.
  auto confirming = ConfirmWithDialog<ScrollableMessageDialog>(
      true, [&](ScrollableMessageDialog& dialog, std::function<void(bool)>) {
        // Outside touch, back key and close button are all taken away, so the notice cannot be
        // dismissed by any of these three.
        if (onlyOk) {
          dialog.IsOutsideTouchCloseEnabled = false;
          dialog.IsAndroidBackKeyEnabled = false;
          // The path must match the object names in the dialog's template; if nothing is found,
          // the close button simply stays.
          if (auto* t = dialog.object().transform().Find("Body/CloseButton")) t->owner()->SetActive(false);
        }
        dialog.SetRawTitle(title);
        dialog.SetRawMessage(message);
      });
  co_return co_await confirming;
}

engine::Task<bool> DataPrivacyNoticeConfirmer::ConfirmAsync() {
  // The last argument is onlyOk, so this notice has to be acknowledged.
  return ConfirmNoticeAsync(DataPrivacyNoticeTitleKey, DataPrivacyNoticeMessageKey, true);
}

engine::Task<bool> RebootNoticeConfirmer::ConfirmAsync() {
  // Here onlyOk is false, so the dialog keeps its usual ways to close.
  return ConfirmNoticeAsync(RebootNoticeTitleKey, RebootNoriceMessageKey, false);
}

/* PrivacySettingsService */

PrivacySettingsService::PrivacySettingsService(MembershipSettings* membership) : membership_(membership) {
  // The listener captures this service, so Dispose has to remove it before the service goes; the
  // destructor sees to that.
  focus_ = engine::Application::Instance().AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

PrivacySettingsService::~PrivacySettingsService() { Dispose(); }

void PrivacySettingsService::Dispose() {
  focus_.Dispose();
  subscriptions_.Dispose();
}

bool PrivacySettingsService::IsLanguageSupportPrivacyPolicy(const std::string& code) const {
  // The code must match a list entry exactly: with the default list "en" passes, but "en-US" and
  // "EN" do not.
  return std::find(PrivacyPolicySupportedLanguageCodes.begin(), PrivacyPolicySupportedLanguageCodes.end(), code) !=
         PrivacyPolicySupportedLanguageCodes.end();
}

engine::Task<void> PrivacySettingsService::ConfirmAsync(std::shared_ptr<IPrivacySettingsConfirmer> confirmer) {
  if (!confirmer) co_return;
  // Kept after the dialog closes, because focus changes and IsRebootRecomended still ask for its
  // handler. The visit flag is reset so that an earlier dialog's visit does not count for this
  // one.
  confirmer_ = confirmer;
  isDataPrivacyPageOpened_ = false;
  auto handler = confirmer->PrivacySettingsHandler();
  if (handler) {
    // Not awaited, so a slow fetch does not hold back the dialog.
    handler->FetchDataPrivacyUrlAsync().Forget();
    // Subscribed before the dialog is shown, since the page can be opened as soon as the user sees
    // the button.
    subscriptions_.Add(handler->OnDataPrivacyPageOpenedAsObservable().Subscribe(
        [this](const engine::Unit&) { isDataPrivacyPageOpened_ = true; }));
  }
  auto confirming = confirmer->ConfirmAsync();
  co_await confirming;
}

engine::Task<void> PrivacySettingsService::ConfirmAsync(std::shared_ptr<IDataPrivacyNoticeConfirmer> confirmer) {
  // A null notice ends at once, as for the other overloads.
  if (!confirmer) co_return;
  auto confirming = confirmer->ConfirmAsync();
  co_await confirming;
}

engine::Task<void> PrivacySettingsService::ConfirmAsync(std::shared_ptr<IRebootNoticeConfirmer> confirmer) {
  if (!confirmer) co_return;
  auto confirming = confirmer->ConfirmAsync();
  co_await confirming;
}

bool PrivacySettingsService::IsRebootRecomended() const {
  // A visit to the data-privacy page is enough by itself, as a choice made there does not show in
  // the stored status. Otherwise the handler's comparison decides, and before any settings dialog
  // the result is false.
  if (isDataPrivacyPageOpened_) return true;
  if (confirmer_) {
    if (auto handler = confirmer_->PrivacySettingsHandler()) return handler->IsPersoanlDataPolicyChanged();
  }
  return false;
}

void PrivacySettingsService::OpenPrivacyPolicyPage() {
  OpenInBrowser(membership_->privacyPolicyBaseUrl);
}

void PrivacySettingsService::OnApplicationFocus(bool hasFocus) {
  // Losing focus is ignored, and so is a return before the first settings dialog, when there is no
  // handler to tell.
  if (!hasFocus || !confirmer_) return;
  if (auto handler = confirmer_->PrivacySettingsHandler()) handler->HanldeApplicationFocused();
}

engine::Task<void> PrivacySettingsService::RequestATTrackingAuthorizationAsync(std::function<void(bool)> onCompleted) {
  // Nothing is asked of the user or the system: the callback gets true, and an empty callback is
  // allowed.
  if (onCompleted) onCompleted(true);
  co_return;
}

}  // namespace hv
