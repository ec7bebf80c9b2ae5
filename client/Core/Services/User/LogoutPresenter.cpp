/*
 * Leads from the logout button to the sign-up scene. Construct keeps the services and hides the
 * object while the function is locked, and OnStart connects the button. A press opens a
 * confirmation dialog, and only a positive decision there runs Logout. Logout clears the account's
 * data from storage and memory in a fixed order, then changes the scene.
 */
#include "Core/Services/User/LogoutPresenter.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "View/Scenes/ISceneData.h"

#include "engine/Storage/Preferences.h"

namespace hv {

namespace {

class SignUpScene final : public ISceneData {
 public:
  std::string SceneName() const override { return "SignUp"; }
};

// Takes the services by value: the coroutine and the subscription below run after the button
// handler has returned and do not refer to the presenter.
engine::Task<void> ConfirmAsync(LogoutPresenter::Services services) {
  engine::Task<CustomizableCommonDialog*> loading =
      services.dialogs->LoadDialogAsync<CustomizableCommonDialog>(nullptr, {});
  CustomizableCommonDialog* dialog = co_await loading;
  // Without a dialog nothing can be confirmed, so the account stays signed in.
  if (dialog == nullptr) co_return;
  auto& texts = *services.texts;
  dialog->SetRawTitle(texts.GetLocalizedValue("LOGOUT_DIALOG_TITLE"));
  dialog->SetRawMessage(texts.GetLocalizedValue("LOGOUT_DIALOG_MESSAGE"));
  dialog->SetIconType(CustomizableCommonDialog::IconType::LogOut);
  dialog->SetEnabledCancelButton(false);
  // Subscribed before Show, so no decision can be missed, and tied to the dialog's lifetime.
  dialog->OnDecidedAsObservable()
      .Subscribe([services](bool decided) {
        if (decided) LogoutPresenter::Logout(services);
      })
      .AddTo(*dialog);
  dialog->Show();
}

}  // namespace

void LogoutPresenter::Construct(LockFunctionService* locks, DialogService* dialogs, ILocalizationService* texts,
                                PushMessagingService* push, SettingsService* settings, DeepLinkService* deepLinks,
                                IOnlineServices* online, SceneService* scenes) {
  services_ = {dialogs, texts, push, settings, deepLinks, online, scenes};
  object().SetActive(locks->IsUnlock<hv::Logout>());
}

// At the start: the button is set after AddComponent.
void LogoutPresenter::OnStart() {
  if (engine::Button* button = logoutButton.Get()) {
    button->onClick.AddListener([this] { OnSelectedButton(); }).AddTo(this);
  }
}

void LogoutPresenter::OnSelectedButton() { ConfirmAsync(services_).Forget(); }

void LogoutPresenter::Logout(const Services& services) {
  // While the leaving account's access token is still there to sign the request.
  services.push->UnregisterDevice();
  engine::Preferences::Default().DeleteAll();
  services.settings->Set<std::string>(Login::Atoken, std::string(), std::nullopt);
  services.deepLinks->Clear();
  // The online services' anonymous sign-in belongs to the account that leaves.
  services.online->Reset();

  // These three describe the installed app, not the account. They are read before Clear, which
  // would lose them, and put back after it.
  const std::string platform = ApiParameter::GetValue(ApiParameter::PlatformKey);
  const std::string version = ApiParameter::GetValue(ApiParameter::VersionKey);
  const std::string bundleId = ApiParameter::GetValue(ApiParameter::BundleIdKey);
  ApiParameter::Clear();
  ApiParameter::SetValue(ApiParameter::PlatformKey, platform);
  ApiParameter::SetValue(ApiParameter::VersionKey, version);
  ApiParameter::SetValue(ApiParameter::BundleIdKey, bundleId);
  ApiParameter::SetValue(ApiParameter::UUIDKey, UuidService::GetUuid());

  // The previous account's detail, status, name and tokens must not outlive the
  // logout in memory either: the sign-up scene reads them.
  AreaInformationService::Reset();
  UserRepository::Clear();
  UserRepository::Init();
  ApiParameter::SetValue(ApiParameter::UUIDKey, UuidService::GetUuid());

  // Comes last, so the new scene finds the cleared state. The change is not awaited: Logout
  // returns while it may still be running.
  services.scenes->ReplaceSceneAsync(std::make_shared<SignUpScene>()).Forget();
}

}  // namespace hv
