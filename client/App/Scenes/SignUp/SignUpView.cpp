/*
 * Turns presses on the sign-up screen into streams and keeps the screen's state in plain flags
 * beside the controls. SetParts hands over the controls, then OnStart attaches the listeners and
 * brings the check box and the notice in line with their flags. Each control is looked up through
 * a Ref, so one that is missing or already gone is skipped while the flag still changes.
 */
#include "App/Scenes/SignUp/SignUpView.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"

namespace hv {

void SignUpView::SetParts(const Parts& parts) {
  settingsButton_ = parts.settingsButton;
  menuWindow_ = parts.menuWindow;
  signUpButtons_.assign(parts.signUpButtons.begin(), parts.signUpButtons.end());
  signInButtons_.assign(parts.signInButtons.begin(), parts.signInButtons.end());
  termCheckbox_ = parts.termCheckbox;
  alertTermNotAgreed_ = parts.alertTermNotAgreed;
  readTermsButton_ = parts.readTermsButton;
}

void SignUpView::OnStart() {
  engine::Ref<SignUpView> self(this);
  // Every listener lives on the control's own object: the view may go first.
  if (auto* settings = settingsButton_.Get()) {
    settings->onClick.AddListener([self] {
      if (auto* v = self.Get()) v->OnClickedSettingsButton();
    });
  }
  for (auto& button : signUpButtons_) {
    if (auto* b = button.Get()) {
      b->onClick.AddListener([self] {
        if (auto* v = self.Get()) v->OnClickedSignUpButton();
      });
    }
  }
  for (auto& button : signInButtons_) {
    if (auto* b = button.Get()) {
      b->onClick.AddListener([self] {
        if (auto* v = self.Get()) v->OnClickedSignInButton();
      });
    }
  }
  if (auto* terms = readTermsButton_.Get()) {
    terms->onClick.AddListener([self] {
      if (auto* v = self.Get()) v->readTermsButtonSubject_.OnNext(engine::Unit{});
    });
  }
  if (auto* box = termCheckbox_.Get()) {
    // The quiet setter shows a tick given before the start without raising a change, and the
    // listener is added after it.
    box->SetIsOnWithoutNotify(isTermAgreed_);
    box->onValueChanged.AddListener([self](bool on) {
      auto* v = self.Get();
      if (v == nullptr) return;
      v->isTermAgreed_ = on;
      // The notice asked for the tick: once given, it has said its piece.
      if (on) v->HideAlertTermNotAgreed();
    });
  }
  if (auto* alert = alertTermNotAgreed_.Get()) alert->SetActive(isAlertShown_);
}

void SignUpView::SetTermAgreed(bool agreed) {
  // Written here directly, because the quiet setter below does not reach the listener that would
  // otherwise update the flag.
  isTermAgreed_ = agreed;
  if (auto* box = termCheckbox_.Get()) box->SetIsOnWithoutNotify(agreed);
}

void SignUpView::ShowAlertTermNotAgreed() {
  isAlertShown_ = true;
  if (auto* alert = alertTermNotAgreed_.Get()) alert->SetActive(true);
}

void SignUpView::HideAlertTermNotAgreed() {
  isAlertShown_ = false;
  if (auto* alert = alertTermNotAgreed_.Get()) alert->SetActive(false);
}

// Switches whole objects, so the buttons vanish and do not just turn grey. The settings button and
// the link to the terms stay.
void SignUpView::ShowButtons(bool shown) {
  areButtonsShown_ = shown;
  for (auto* list : {&signUpButtons_, &signInButtons_}) {
    for (auto& button : *list) {
      if (auto* b = button.Get()) b->object().SetActive(shown);
    }
  }
}

void SignUpView::OnClickedSettingsButton() {
  taps_->Tap();
  // Flipped first, so the fade gets the new state: the first press passes true and opens the menu,
  // the second passes false and closes it.
  isMenuWindowActive_ = !isMenuWindowActive_;
  if (auto* menu = menuWindow_.Get()) menu->PlayFade(isMenuWindowActive_, 0);
}

}  // namespace hv
