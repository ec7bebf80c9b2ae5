/*
 * Builds the sign-up screen and leads from it to the next scene. OnStart subscribes to the view's
 * button streams; a press then starts SignUpAsync or SignInAsync, which run unawaited. Both ways
 * use the shared LoginModel, and both can end in OnSignInSuccess, which stores the token and asks
 * for Title. isLoading_ and isDialogExist_ each keep their own way from being entered twice, and
 * subscriptions_ holds the listeners until OnDestroy.
 */
#include "App/Scenes/SignUp/SignUpPresenter.h"

#include "GameFramework/Membership/AgreementService.h"

#include "App/Models/LoginModel.h"
#include "App/Scenes/StartScreenParts.h"
#include "App/Shell/AppQuitPresenter.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Login.h"
#include "Core/Records/Scenes/FirstPlaySceneData.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/UI/Profile/VerifyReservePresenter.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Profile/MailVerifyDialog.h"
#include "View/UI/DialogTemplates.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

namespace hv {

namespace {
// Writes the token to the request parameters and to the settings together. Setting just one of
// them would leave the two with different tokens.
void StoreToken(SettingsService& settings, const std::string& atoken) {
  ApiParameter::SetValue(ApiParameter::AtokenKey, atoken);
  settings.Set<std::string>(Login::Atoken, atoken, std::nullopt);
}
}  // namespace

namespace {

// The screen: the welcome and the terms, the check box, the notice, the two ways on,
// and the settings menu in the top right corner.
void BuildScreen(SignUpView& view, engine::SceneObject* root) {
  // Positions are the centres of the parts, measured within the panel. The start button (84 high,
  // at -110) and the sign-in button (64 high, at -210) are 100 apart; less their half heights, 42
  // and 32, that leaves a gap of 26.
  auto* canvas = start_screen::MakeCanvas("SignUpCanvas", root);
  start_screen::MakeBackdrop(canvas);
  auto* panel = start_screen::MakePanel(canvas, "Panel", {640, 540});
  start_screen::MakeText(panel, "Heading", "SIGNUP_HEADING", {0, 215}, {580, 60}, 36);
  start_screen::MakeText(panel, "Terms", "SIGNUP_TERMS", {0, 150}, {580, 70}, 22);
  auto* readTerms = start_screen::MakeTextButton(panel, "ReadTermsButton", "SIGNUP_TERMS_READ", {0, 88}, {380, 52});
  auto* agree = start_screen::MakeCheckBox(panel, "TermCheckbox", "SIGNUP_TERMS_AGREE", {0, 25}, 460);
  auto* alert = start_screen::MakeText(panel, "AlertTermNotAgreed", "SIGNUP_TERMS_ALERT", {0, -28}, {580, 40}, 22);
  alert->SetColor(engine::Color8(255, 120, 110, 255).ToColor());
  auto* signUp = start_screen::MakeTextButton(panel, "SignUpButton", "SIGNUP_START", {0, -110}, {380, 84});
  auto* signIn = start_screen::MakeTextButton(panel, "SignInButton", "SIGNUP_MAIL_SIGNIN", {0, -210}, {380, 64});
  // The canvas is the parent of both the button and the window, so they are placed from the
  // screen's corner and not from the panel's.
  const auto menu = start_screen::MakeSettingsMenu(canvas, canvas, {340, 140});
  auto* quit = AppQuitPresenter::BuildQuitButton(menu.window, {0, 0});
  // At 280 x 72 in the 340 x 140 window, the button keeps 30 free at each side and 34 above and
  // below.
  start_screen::Dress(quit, "TITLE_MENU_QUIT", {280, 72});
  quit->object().SetActive(true);
  // The notice is passed as its scene object, not as a label, because the view shows and hides it
  // by switching the object on and off.
  view.SetParts({.settingsButton = menu.button,
                 .menuWindow = menu.fade,
                 .signUpButtons = {signUp},
                 .signInButtons = {signIn},
                 .termCheckbox = agree,
                 .alertTermNotAgreed = &alert->object(),
                 .readTermsButton = readTerms});
}

}  // namespace

void SignUpPresenter::RegisterScene() {
  const std::string name = "SignUp";
  engine::SceneManager::Instance().RegisterScene(name, [](engine::Scene&) {
    auto* root = engine::SceneObject::Create("SignUpScene");
    // Dialogs of this scene (messages, the app update) open under its "UI" root.
    dialog_templates::BuildUIRoot();
    engine::SceneObject::Create("SignUpCamera")->AddComponent<engine::Camera>();
    // The view gets its parts while the scene is still being built, since its OnStart attaches
    // listeners just to the parts it has by then.
    BuildScreen(*root->AddComponent<SignUpView>(), root);
    root->AddComponent<SignUpPresenter>();
    root->AddComponent<SignUpLifetimeScope>();
  });
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

void SignUpPresenter::OnStart() {
  engine::Debug::Log("scene SignUp started");
  if (auto* view = signUpView_.Get()) {
    // The callbacks hold a Ref and look the presenter up at each press, so a press that comes
    // after it is gone does nothing.
    engine::Ref<SignUpPresenter> self(this);
    subscriptions_.Add(view->OnClickedSignUpButtonObservable().Subscribe([self](engine::Unit) {
      if (auto* p = self.Get()) p->OnClickedSignUpButton();
    }));
    subscriptions_.Add(view->OnClickedSignInButtonObservable().Subscribe([self](engine::Unit) {
      if (auto* p = self.Get()) p->OnClickedSignInButton();
    }));
    subscriptions_.Add(view->OnClickedReadTermsButtonObservable().Subscribe([self](engine::Unit) {
      if (auto* p = self.Get()) p->agreement_->OpenTermsOfServicePage();
    }));
  }
  // The device's old token is forgotten.
  StoreToken(*settings_, std::string());
}

// Also ends the dialog subscriptions that SignInAsync added to the same collection.
void SignUpPresenter::OnDestroy() { subscriptions_.Dispose(); }

void SignUpPresenter::OnClickedSignUpButton() { SignUpAsync().Forget(); }

void SignUpPresenter::OnClickedSignInButton() { SignInAsync().Forget(); }

// Checks the terms before anything changes, so a refused press shows the notice and leaves the
// buttons as they are. After a successful answer isLoading_ stays true and the buttons stay
// hidden, because the scene is about to be replaced.
engine::Task<void> SignUpPresenter::SignUpAsync() {
  SignUpView* view = signUpView_.Get();
  if (view && !view->IsTermAgreed()) {
    view->ShowAlertTermNotAgreed();
    co_return;
  }
  if (isLoading_) co_return;
  // Set before the first await: a second press during the login finds it true and returns, so the
  // consent and the login are not sent twice.
  isLoading_ = true;
  isLoadingImageActive_ = true;
  if (view) view->DisableButtons();
  // The terms agreement.
  agreement_->Consent();

  try {
    auto login = login_->Login();
    co_await login;
  } catch (...) {
    // A network error frees the buttons for another try; the error still reaches the
    // handler of unobserved task errors.
    isLoading_ = false;
    isLoadingImageActive_ = false;
    // Looked up again through the Ref, as the view may have gone while the login was awaited.
    if (auto* v = signUpView_.Get()) v->EnableButtons();
    throw;
  }
  if (!login_->IsSuccess()) {
    // A failed answer (its note is shown) frees the buttons for another try too.
    isLoading_ = false;
    isLoadingImageActive_ = false;
    if (auto* v = signUpView_.Get()) v->EnableButtons();
    co_return;
  }
  auto detail = AreaInformationService::LatestUserInfo();
  // True means the account already has a name. The token is then read back from the request
  // parameters, so that OnSignInSuccess can write it to the settings as well.
  if (login_->ApplyUsernameIfRegistered(detail.get())) {
    OnSignInSuccess(ApiParameter::GetValue(ApiParameter::AtokenKey)).Forget();
  } else {
    scenes_->ReplaceSceneAsync(std::make_shared<FirstPlaySceneData>()).Forget();
  }
}

engine::Task<void> SignUpPresenter::SignInAsync() {
  if (isDialogExist_) co_return;
  // Set before the dialog is loaded, not when it shows: otherwise a second press during the load
  // would open a second dialog. A load that gives no dialog clears it again.
  isDialogExist_ = true;
  auto loading = dialogs_->LoadDialogAsync<MailVerifyDialog>(nullptr, DestroyToken());
  MailVerifyDialog* dialog = co_await loading;
  if (!dialog) {
    isDialogExist_ = false;
    co_return;
  }
  // The presenter is attached before the dialog is shown, so the dialog is never on screen without
  // it.
  auto* verify = VerifyReservePresenter::Attach(*dialog, dialogs_, texts_, emails_);
  dialog->Show();
  engine::Ref<MailVerifyDialog> dialogRef(dialog);
  engine::Ref<VerifyReservePresenter> verifyRef(verify);
  engine::Ref<SignUpPresenter> self(this);
  // Closing the dialog without a verified code comes through here too, and lets the sign-in button
  // open a new one.
  subscriptions_.Add(dialog->OnClosedAsObservable().Subscribe([self](Dialog*) {
    if (auto* p = self.Get()) p->isDialogExist_ = false;
  }));
  subscriptions_.Add(verify->VerifyResult().Subscribe([self, dialogRef, verifyRef](bool verified) {
    // A rejected code is ignored here, so the dialog stays open and the subscription waits for the
    // next result.
    if (!verified) return;
    std::string token = verifyRef ? verifyRef->NewAToken().value_or(std::string()) : std::string();
    if (auto* p = self.Get()) p->CompleteSignInAsync(dialogRef, std::move(token)).Forget();
  }));
}

// Both arguments are taken by value, so they live in the coroutine frame and outlast the callback
// that passed them.
engine::Task<void> SignUpPresenter::CompleteSignInAsync(engine::Ref<MailVerifyDialog> dialog, std::string atoken) {
  auto login = login_->Login();
  co_await login;
  OnSignInSuccess(std::move(atoken)).Forget();
  isDialogExist_ = false;
  // The user may have closed the dialog during the login, hence the lookup through the Ref.
  if (auto* d = dialog.Get()) d->Close();
}

// Awaits nothing: the co_return just makes it a coroutine. The token is stored before Title is
// asked for, and the change of scene is started without waiting for it.
engine::Task<void> SignUpPresenter::OnSignInSuccess(std::string atoken) {
  StoreToken(*settings_, atoken);
  isLoadingImageActive_ = true;
  if (auto* view = signUpView_.Get()) view->DisableButtons();
  scenes_->ReplaceSceneAsync(std::make_shared<TitleSceneData>()).Forget();
  co_return;
}

}  // namespace hv
