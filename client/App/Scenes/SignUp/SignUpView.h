#pragma once
// SignUpView: the sign-up screen: the terms checkbox, the sign-up and e-mail sign-in
// buttons, the "terms not agreed" notice and the settings menu. It only raises the
// button streams and shows or hides what it references.
//
//   view->OnClickedSignUpButtonObservable().Subscribe([](engine::Unit) { ... });
//   view->SetTermAgreed(true); view->OnClickedSignUpButton();   // what a press does
//
// Main thread only.

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"

namespace hv {

class SignUpView : public engine::Behaviour {
 public:
  bool IsTermAgreed() const { return isTermAgreed_; }
  void SetTermAgreed(bool agreed) { isTermAgreed_ = agreed; }

  engine::Observable<engine::Unit> OnClickedSignUpButtonObservable() const { return signUpButtonSubject_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedSignInButtonObservable() const { return signInButtonSubject_.AsObservable(); }
  void OnClickedSignUpButton() { signUpButtonSubject_.OnNext(engine::Unit{}); }
  void OnClickedSignInButton() { signInButtonSubject_.OnNext(engine::Unit{}); }
  // True once the scene listens to the sign-up button.
  bool IsSignUpButtonWired() const { return signUpButtonSubject_.HasObservers(); }
  void OnClickedSettingsButton();

  void DisableButtons() { areButtonsShown_ = false; }
  // After a failed sign-up the buttons come back, so that the user can retry.
  void EnableButtons() { areButtonsShown_ = true; }
  void ShowAlertTermNotAgreed() { isAlertShown_ = true; }

  bool AreButtonsShown() const { return areButtonsShown_; }
  bool IsAlertTermNotAgreedShown() const { return isAlertShown_; }
  bool IsMenuWindowActive() const { return isMenuWindowActive_; }

 private:
  engine::Subject<engine::Unit> signUpButtonSubject_;
  engine::Subject<engine::Unit> signInButtonSubject_;
  bool isTermAgreed_ = false;
  bool areButtonsShown_ = true;
  bool isAlertShown_ = false;
  bool isMenuWindowActive_ = false;
};

}  // namespace hv
