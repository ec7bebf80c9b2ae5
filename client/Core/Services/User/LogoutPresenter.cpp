#include "Core/Services/User/LogoutPresenter.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/DeepLink/DeepLinkService.h"
#include "Core/Services/Function/LockFunctionService.h"
#include "Core/Services/Notification/PushMessagingService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/Scenes/ISceneData.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/Storage/Preferences.h"

namespace hv {

namespace {

class SignUpScene final : public ISceneData {
 public:
  std::string SceneName() const override { return "SignUp"; }
};

engine::Task<void> ConfirmAsync() {
  engine::Task<CustomizableCommonDialog*> loading =
      ServiceLocator::Get<DialogService>()->LoadDialogAsync<CustomizableCommonDialog>(nullptr, {});
  CustomizableCommonDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  auto& texts = *ServiceLocator::Get<ILocalizationService>();
  dialog->SetRawTitle(texts.GetLocalizedValue("LOGOUT_DIALOG_TITLE"));
  dialog->SetRawMessage(texts.GetLocalizedValue("LOGOUT_DIALOG_MESSAGE"));
  dialog->SetIconType(CustomizableCommonDialog::IconType::LogOut);
  dialog->SetEnabledCancelButton(false);
  dialog->OnDecidedAsObservable()
      .Subscribe([](bool decided) {
        if (decided) LogoutPresenter::Logout();
      })
      .AddTo(*dialog);
  dialog->Show();
}

}  // namespace

void LogoutPresenter::OnCreate() {
  object().SetActive(ServiceLocator::Get<LockFunctionService>()->IsUnlock<hv::Logout>());
}

// At the start, not in OnCreate: the button is set after AddComponent, which runs OnCreate.
void LogoutPresenter::OnStart() {
  if (engine::Button* button = logoutButton.Get()) button->onClick.AddListener([] { OnSelectedButton(); }).AddTo(this);
}

void LogoutPresenter::OnSelectedButton() { ConfirmAsync().Forget(); }

void LogoutPresenter::Logout() {
  // While the leaving account's access token is still there to sign the request.
  ServiceLocator::Get<PushMessagingService>()->UnregisterDevice();
  engine::Preferences::Default().DeleteAll();
  ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, std::string(), std::nullopt);
  ServiceLocator::Get<DeepLinkService>()->Clear();
  // The online services' anonymous sign-in belongs to the account that leaves.
  ServiceLocator::Get<IOnlineServices>()->Reset();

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

  ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<SignUpScene>()).Forget();
}

}  // namespace hv
