#pragma once
// PrivacySettingsService: the privacy settings dialog and its two notices (the data-
// privacy notice after a refusal at start-up, the reboot notice after a change that takes
// full effect at the next start), the privacy policy page, and the return to the app
// after the data-privacy page.
//
//   auto* privacy = hv::ServiceLocator::Get<hv::PrivacySettingsService>();
//   co_await privacy->ConfirmAsync(std::make_shared<PrivacySettingsConfirmer>(
//       std::make_shared<DefaultPrivacySettingsHandler>(gdpr, facility, membership)));
//   if (privacy->IsRebootRecomended()) co_await privacy->ConfirmAsync(RebootNoticeConfirmer{});
//
// Opening the dialog stores nothing: the toggle shows the stored answer without
// reporting a switch, and only the user's switch stores CONSENT or NOT_CONSENT. Main
// thread only.

#include "GameFramework/GFRemoteConfigService.h"
#include "GameFramework/Membership/Consent.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "Privacy/GDPRService.h"

#include "Base/ServiceLocator.h"
#include "View/UI/Dialog.h"
#include "View/UI/ToggleButton.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class IPrivacySettingsHandler {
 public:
  virtual ~IPrivacySettingsHandler() = default;
  virtual bool IsOptOutPersonalData() = 0;
  virtual bool IsPersoanlDataPolicyChanged() = 0;
  virtual engine::Task<void> FetchDataPrivacyUrlAsync() = 0;
  virtual void HandleDataPrivacyPageURL() = 0;
  virtual void HandleVanduPrivacyPolicyURL() = 0;
  virtual void HandlePersoanlDataCollectionPolicy(bool enabled) = 0;
  virtual void HanldeApplicationFocused() = 0;
  virtual engine::Observable<engine::Unit> OnDataPrivacyUrlFetchedAsObservable() = 0;
  virtual engine::Observable<engine::Unit> OnDataPrivacyPageOpenedAsObservable() = 0;
};

// The engine analytics' data-privacy facility: the user's opt-out page by callback, and
// the remote-settings refresh asked after a visit.
class IDataPrivacyFacility : public virtual IServiceBase {
 public:
  virtual void FetchDataPrivacyUrl(std::function<void(std::string url)> onSuccess,
                                   std::function<void(std::string reason)> onFailure) = 0;
  virtual void RefreshRemoteSettings() = 0;
};

// The deployment's page when one is configured (MembershipSettings), else a failure;
// the refresh fetches the remote configuration again.
class DeploymentDataPrivacyFacility : public IDataPrivacyFacility {
 public:
  using Dependencies = engine::Deps<AppService<MembershipSettings>, AppService<GFRemoteConfigService>>;
  DeploymentDataPrivacyFacility(MembershipSettings* membership, GFRemoteConfigService* remoteConfig)
      : membership_(membership), remoteConfig_(remoteConfig) {}
  void FetchDataPrivacyUrl(std::function<void(std::string)> onSuccess, std::function<void(std::string)> onFailure) override;
  void RefreshRemoteSettings() override;

 private:
  MembershipSettings* membership_;
  GFRemoteConfigService* remoteConfig_;
};

class DefaultPrivacySettingsHandler : public IPrivacySettingsHandler {
 public:
  DefaultPrivacySettingsHandler(GDPRService* gdpr, IDataPrivacyFacility* facility, MembershipSettings* membership);
  bool IsOptOutPersonalData() override;
  bool IsPersoanlDataPolicyChanged() override;
  engine::Task<void> FetchDataPrivacyUrlAsync() override;
  void HandleDataPrivacyPageURL() override;
  void HandleVanduPrivacyPolicyURL() override;
  void HandlePersoanlDataCollectionPolicy(bool enabled) override;
  void HanldeApplicationFocused() override;
  engine::Observable<engine::Unit> OnDataPrivacyUrlFetchedAsObservable() override { return fetched_->AsObservable(); }
  engine::Observable<engine::Unit> OnDataPrivacyPageOpenedAsObservable() override { return opened_.AsObservable(); }

  const std::string& DataPrivacyUrl() const { return dataPrivacyUrl_; }
  // (success, address or reason)
  engine::Task<std::pair<bool, std::string>> InternalFetchDataPrivacyUrlAsync();

 private:
  GDPRService* gdpr_;
  IDataPrivacyFacility* facility_;
  MembershipSettings* membership_;
  std::string dataPrivacyUrl_;
  std::int32_t initialGDPRState_ = 0;
  bool dataPrivacyPageOpened_ = false;
  std::shared_ptr<engine::ReplaySubject<engine::Unit>> fetched_;
  engine::Subject<engine::Unit> opened_;
};

class IPrivacySettingsConfirmer : public IConfirmer {
 public:
  virtual std::shared_ptr<IPrivacySettingsHandler> PrivacySettingsHandler() const = 0;
};

class PrivacySettingsDialog : public Dialog {
 public:
  bool IsOptOutButtonEnabled() const;
  void SetIsOptOutButtonEnabled(bool enabled);
  bool IsPersonalDataCollectable() const;
  // Shows the state; no policy change is requested by it.
  void SetIsPersonalDataCollectable(bool collectable);
  engine::Observable<engine::Unit> OnOptOutPageRequestedAsObservable() const { return optOut_.AsObservable(); }
  engine::Observable<engine::Unit> OnPrivacyPolicyPageRequestedAsObservable() const { return policy_.AsObservable(); }
  engine::Observable<bool> OnPolicyChangingRequestedAsObservable() const { return changing_.AsObservable(); }

  void SetParts(engine::Button* close, engine::Button* optOutPage, engine::Button* privacyPolicy, ToggleButton* toggle) {
    closeButton_ = close;
    optOutPageButton_ = optOutPage;
    privacyPolicyButton_ = privacyPolicy;
    personalDataToggleButton_ = toggle;
  }
  ToggleButton* personalDataToggleButton() const { return personalDataToggleButton_.Get(); }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> optOutPageButton_;
  engine::Ref<engine::Button> privacyPolicyButton_;
  engine::Ref<ToggleButton> personalDataToggleButton_;
  engine::Subject<engine::Unit> optOut_;
  engine::Subject<engine::Unit> policy_;
  engine::Subject<bool> changing_;
};

class PrivacySettingsConfirmer : public IPrivacySettingsConfirmer {
 public:
  explicit PrivacySettingsConfirmer(std::shared_ptr<IPrivacySettingsHandler> handler) : handler_(std::move(handler)) {}
  std::shared_ptr<IPrivacySettingsHandler> PrivacySettingsHandler() const override { return handler_; }
  engine::Task<bool> ConfirmAsync() override;

 private:
  std::shared_ptr<IPrivacySettingsHandler> handler_;
};

// A notice in a scrollable message dialog: a localised title and message; skipped when
// either text is empty.
class NoticeConfirmer {
 protected:
  static engine::Task<bool> ConfirmNoticeAsync(std::string titleKey, std::string messageKey, bool onlyOk);
};

class DataPrivacyNoticeConfirmer : public IDataPrivacyNoticeConfirmer, NoticeConfirmer {
 public:
  static constexpr const char* DataPrivacyNoticeTitleKey = "VANDU-MEMBERSHIP_DATA_PRIVACY_NOTICE_TITLE";
  static constexpr const char* DataPrivacyNoticeMessageKey = "VANDU-MEMBERSHIP_DATA_PRIVACY_NOTICE_MESSAGE";
  engine::Task<bool> ConfirmAsync() override;
};

class RebootNoticeConfirmer : public IRebootNoticeConfirmer, NoticeConfirmer {
 public:
  static constexpr const char* RebootNoticeTitleKey = "VANDU-MEMBERSHIP_REBOOT_NOTICE_TITLE";
  static constexpr const char* RebootNoriceMessageKey = "VANDU-MEMBERSHIP_REBOOT_NOTICE_MESSAGE";
  engine::Task<bool> ConfirmAsync() override;
};

class PrivacySettingsService : public Service<PrivacySettingsService>, public IDisposable {
 public:
  using Dependencies = engine::Deps<AppService<MembershipSettings>>;
  explicit PrivacySettingsService(MembershipSettings* membership);
  ~PrivacySettingsService() override;
  void Dispose() override;

  std::string DefaultPrivacyPolicyLanguageCode = "en";
  std::vector<std::string> PrivacyPolicySupportedLanguageCodes{"en", "ja"};
  bool IsLanguageSupportPrivacyPolicy(const std::string& code) const;

  engine::Task<void> ConfirmAsync(std::shared_ptr<IPrivacySettingsConfirmer> confirmer);
  engine::Task<void> ConfirmAsync(std::shared_ptr<IDataPrivacyNoticeConfirmer> confirmer);
  engine::Task<void> ConfirmAsync(std::shared_ptr<IRebootNoticeConfirmer> confirmer);
  bool IsRebootRecomended() const;
  void OpenPrivacyPolicyPage();
  void OnApplicationFocus(bool hasFocus);

  engine::Task<void> RequestATTrackingAuthorizationAsync(std::function<void(bool)> onCompleted);
  static int GetATTrackingAuthorizationStatus() { return 3; }

 private:
  MembershipSettings* membership_;
  std::shared_ptr<IPrivacySettingsConfirmer> confirmer_;
  bool isDataPrivacyPageOpened_ = false;
  engine::CompositeDisposable subscriptions_;
  engine::Disposable focus_;
};

}  // namespace hv
