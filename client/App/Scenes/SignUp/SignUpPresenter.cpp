#include "App/Scenes/SignUp/SignUpPresenter.h"

#include "App/Models/LoginModel.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Data/ApiParameter.h"
#include "Core/Data/Login.h"
#include "Core/Data/Scenes/FirstPlaySceneData.h"
#include "Core/Data/Scenes/TitleSceneData.h"
#include "Core/Service/User/AreaInformationService.h"
#include "Core/Views/Profile/MailVerifyDialog.h"
#include "View/UI/DialogTemplates.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {
void StoreToken(const std::string& atoken) {
  ApiParameter::SetValue(ApiParameter::AtokenKey, atoken);
  ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, atoken, std::nullopt);
}
}  // namespace

void SignUpPresenter::RegisterScene() {
  const std::string name = "SignUp";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("SignUpScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    root->AddComponent<SignUpView>();
    root->AddComponent<SignUpPresenter>();
    root->AddComponent<SignUpLifetimeScope>();
  });
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void SignUpPresenter::OnStart() {
  engine::Debug::Log("scene SignUp started");
  if (auto* view = signUpView_.Get()) {
    engine::Ref<SignUpPresenter> self(this);
    subscriptions_.Add(view->OnClickedSignUpButtonObservable().Subscribe([self](engine::Unit) {
      if (auto* p = self.Get()) p->OnClickedSignUpButton();
    }));
    subscriptions_.Add(view->OnClickedSignInButtonObservable().Subscribe([self](engine::Unit) {
      if (auto* p = self.Get()) p->OnClickedSignInButton();
    }));
  }
  // The device's old token is forgotten.
  StoreToken(std::string());
}

void SignUpPresenter::OnDestroy() { subscriptions_.Dispose(); }

void SignUpPresenter::OnClickedSignUpButton() { SignUpAsync(engine::Ref<SignUpPresenter>(this)).Forget(); }

void SignUpPresenter::OnClickedSignInButton() { SignInAsync(engine::Ref<SignUpPresenter>(this)).Forget(); }

engine::Task<void> SignUpPresenter::SignUpAsync(engine::Ref<SignUpPresenter> self) {
  if (!self) co_return;
  SignUpView* view = self->signUpView_.Get();
  if (view && !view->IsTermAgreed()) {
    view->ShowAlertTermNotAgreed();
    co_return;
  }
  if (self->isLoading_) co_return;
  self->isLoading_ = true;
  self->isLoadingImageActive_ = true;
  if (view) view->DisableButtons();
  // The terms agreement.
  ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::Agreement, true);

  try {
    auto login = ServiceLocator::Get<LoginModel>()->Login();
    co_await login;
  } catch (...) {
    // A network error frees the buttons for another try; the error still reaches the
    // handler of unobserved task errors.
    if (self) {
      self->isLoading_ = false;
      self->isLoadingImageActive_ = false;
      if (auto* v = self->signUpView_.Get()) v->EnableButtons();
    }
    throw;
  }
  if (!self) co_return;
  auto detail = AreaInformationService::LatestUserInfo();
  if (ServiceLocator::Get<LoginModel>()->IsSuccess() && LoginModel::ApplyUsernameIfRegistered(detail.get())) {
    self->OnSignInSuccess(ApiParameter::GetValue(ApiParameter::AtokenKey)).Forget();
  } else {
    ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<FirstPlaySceneData>()).Forget();
  }
}

engine::Task<void> SignUpPresenter::SignInAsync(engine::Ref<SignUpPresenter> self) {
  if (!self || self->isDialogExist_) co_return;
  self->isDialogExist_ = true;
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MailVerifyDialog>(nullptr, self->DestroyToken());
  MailVerifyDialog* dialog = co_await loading;
  if (!self) co_return;
  if (!dialog) {
    self->isDialogExist_ = false;
    co_return;
  }
  dialog->Show();
  engine::Ref<MailVerifyDialog> dialogRef(dialog);
  self->subscriptions_.Add(dialog->OnClosedAsObservable().Subscribe([self](Dialog*) {
    if (auto* p = self.Get()) p->isDialogExist_ = false;
  }));
  self->subscriptions_.Add(dialog->VerifyResult().Subscribe([self, dialogRef](bool verified) {
    if (!verified) return;
    [](engine::Ref<SignUpPresenter> presenter, engine::Ref<MailVerifyDialog> verifyDialog) -> engine::Task<void> {
      auto login = ServiceLocator::Get<LoginModel>()->Login();
      co_await login;
      std::string token;
      if (auto* d = verifyDialog.Get()) token = d->NewAToken().value_or(std::string());
      if (auto* p = presenter.Get()) {
        p->OnSignInSuccess(token).Forget();
        p->isDialogExist_ = false;
      }
      if (auto* d = verifyDialog.Get()) d->Close();
    }(self, dialogRef).Forget();
  }));
}

engine::Task<void> SignUpPresenter::OnSignInSuccess(std::string atoken) {
  StoreToken(atoken);
  isLoadingImageActive_ = true;
  if (auto* view = signUpView_.Get()) view->DisableButtons();
  ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<TitleSceneData>()).Forget();
  co_return;
}

}  // namespace hv
