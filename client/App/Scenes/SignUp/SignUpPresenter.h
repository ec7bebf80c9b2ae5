#pragma once
// SignUpPresenter: the script of the "SignUp" scene, for a device whose account is not
// active. Entering forgets the stored access token. A sign-up (terms ticked) records
// the consent, signs in with the device and goes on to "Title" for a named account or
// to "FirstPlay" for naming; the e-mail sign-in moves an account here by a mailed code
// and restarts from "Title". A failed sign-up frees its buttons for a retry.
//
//   hv::SignUpPresenter::RegisterScene();
//
// Main thread only.

#include "App/Models/LoginModel.h"
#include "App/Scenes/SignUp/SignUpView.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/Membership/AgreementService.h"
#include "View/Scenes/SceneService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/Scenes/SceneBase.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class MailVerifyDialog;

class SignUpPresenter : public SceneBase, public engine::Injectable {
 public:
  static void RegisterScene();

  // From the scene's SignUpLifetimeScope.
  HV_INJECT(SignUpView, AppService<SettingsService>, AppService<AgreementService>, AppService<LoginModel>,
            AppService<SceneService>, AppService<DialogService>, AppService<ILocalizationService>,
            AppService<UserAccountEmailService>)
  void Construct(SignUpView* view, SettingsService* settings, AgreementService* agreement, LoginModel* login,
                 SceneService* scenes, DialogService* dialogs, ILocalizationService* texts,
                 UserAccountEmailService* emails) {
    emails_ = emails;
    texts_ = texts;
    signUpView_ = view;
    settings_ = settings;
    agreement_ = agreement;
    login_ = login;
    scenes_ = scenes;
    dialogs_ = dialogs;
  }
  SignUpView* View() const { return signUpView_.Get(); }

  void OnClickedSignUpButton();
  void OnClickedSignInButton();
  engine::Task<void> OnSignInSuccess(std::string atoken);

  bool IsLoading() const { return isLoading_; }
  bool IsDialogExist() const { return isDialogExist_; }
  bool IsLoadingImageActive() const { return isLoadingImageActive_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> SignUpAsync();
  engine::Task<void> SignInAsync();
  // After the mailed code was accepted: signs in with the account's token.
  engine::Task<void> CompleteSignInAsync(engine::Ref<MailVerifyDialog> dialog, std::string atoken);

  engine::Ref<SignUpView> signUpView_;
  SettingsService* settings_ = nullptr;
  AgreementService* agreement_ = nullptr;
  LoginModel* login_ = nullptr;
  SceneService* scenes_ = nullptr;
  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  UserAccountEmailService* emails_ = nullptr;
  engine::CompositeDisposable subscriptions_;
  bool isDialogExist_ = false;
  bool isLoading_ = false;
  bool isLoadingImageActive_ = false;
};

}  // namespace hv
