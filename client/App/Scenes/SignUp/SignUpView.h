#pragma once
// SignUpView: the sign-up screen: the terms checkbox, the sign-up and e-mail sign-in
// buttons, the "terms not agreed" notice and the settings menu. It only raises the
// button streams and shows or hides what it references.
//
//   view->SetParts({.settingsButton = gear, .menuWindow = menu, .signUpButtons = {start}, ...});
//   view->OnClickedSignUpButtonObservable().Subscribe([](engine::Unit) { ... });
//   view->SetTermAgreed(true); view->OnClickedSignUpButton();   // what a press does
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <vector>

namespace engine {
class Button;
class SceneObject;
class Toggle;
}  // namespace engine

namespace hv {

class EasyFadeUIView;

class SignUpView : public engine::Behaviour, public engine::Injectable {
 public:
  // From the scene's SignUpLifetimeScope.
  HV_INJECT(AppService<AVPlayerService>)
  void Construct(AVPlayerService* taps) { taps_ = taps; }

  struct Parts {
    engine::Button* settingsButton = nullptr;
    EasyFadeUIView* menuWindow = nullptr;
    std::vector<engine::Button*> signUpButtons;
    std::vector<engine::Button*> signInButtons;
    engine::Toggle* termCheckbox = nullptr;
    engine::SceneObject* alertTermNotAgreed = nullptr;
    engine::Button* readTermsButton = nullptr;
  };
  // The screen's objects, set in the scene before the view starts.
  void SetParts(const Parts& parts);

  bool IsTermAgreed() const { return isTermAgreed_; }
  // As a tap on the check box does (the box shows it).
  void SetTermAgreed(bool agreed);

  engine::Observable<engine::Unit> OnClickedSignUpButtonObservable() const { return signUpButtonSubject_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedSignInButtonObservable() const { return signInButtonSubject_.AsObservable(); }
  void OnClickedSignUpButton() { signUpButtonSubject_.OnNext(engine::Unit{}); }
  void OnClickedSignInButton() { signInButtonSubject_.OnNext(engine::Unit{}); }
  // The terms are read before they are agreed to: the link opens their page.
  engine::Observable<engine::Unit> OnClickedReadTermsButtonObservable() const {
    return readTermsButtonSubject_.AsObservable();
  }
  // True once the scene listens to the sign-up button.
  bool IsSignUpButtonWired() const { return signUpButtonSubject_.HasObservers(); }
  void OnClickedSettingsButton();

  void DisableButtons() { ShowButtons(false); }
  // After a failed sign-up the buttons come back, so that the user can retry.
  void EnableButtons() { ShowButtons(true); }
  void ShowAlertTermNotAgreed();
  void HideAlertTermNotAgreed();

  bool AreButtonsShown() const { return areButtonsShown_; }
  bool IsAlertTermNotAgreedShown() const { return isAlertShown_; }
  bool IsMenuWindowActive() const { return isMenuWindowActive_; }

 protected:
  void OnStart() override;

 private:
  AVPlayerService* taps_ = nullptr;
  void ShowButtons(bool shown);

  engine::Ref<engine::Button> settingsButton_;
  engine::Ref<EasyFadeUIView> menuWindow_;
  std::vector<engine::Ref<engine::Button>> signUpButtons_;
  std::vector<engine::Ref<engine::Button>> signInButtons_;
  engine::Ref<engine::Toggle> termCheckbox_;
  engine::Ref<engine::SceneObject> alertTermNotAgreed_;
  engine::Ref<engine::Button> readTermsButton_;
  engine::Subject<engine::Unit> readTermsButtonSubject_;
  engine::Subject<engine::Unit> signUpButtonSubject_;
  engine::Subject<engine::Unit> signInButtonSubject_;
  bool isTermAgreed_ = false;
  bool areButtonsShown_ = true;
  bool isAlertShown_ = false;
  bool isMenuWindowActive_ = false;
};

}  // namespace hv
