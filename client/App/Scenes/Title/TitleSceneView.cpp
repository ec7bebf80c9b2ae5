/*
 * Turns clicks on the title into tap feedback, menu changes and signals to the presenter, and
 * switches the label, icon and windows on request. OnStart routes the buttons to the public
 * OnClicked methods, so a call from code takes the same path as a real click. The scene parts must
 * be set before OnStart, which looks the buttons up once. A missing part is skipped while the
 * state flags still change.
 */
#include "App/Scenes/Title/TitleSceneView.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Services/Shared/AVPlayerService.h"

#include "engine/App/Application.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {
// One direction only: a full blink, out and back, takes 2.4 seconds.
constexpr float kBlinkSeconds = 1.2f;
}  // namespace

void TitleSceneView::OnCreate() {
  if (auto* view = loadAnimationView_.Get()) view->Kill();
  StartBlinking();
}

void TitleSceneView::OnStart() {
  StartBlinking();  // when the label was set after the view was made
  engine::Ref<TitleSceneView> self(this);
  // A button that was not set is passed over. The listener copies self and click, since it
  // outlives this method and its locals.
  const auto route = [&](engine::Button* button, void (TitleSceneView::*click)()) {
    if (!button) return;
    button->onClick.AddListener([self, click] {
      if (auto* view = self.Get()) (view->*click)();
    }).AddTo(this);
  };
  route(joinButton_.Get(), &TitleSceneView::OnClickedJoinButton);
  route(settingsButton_.Get(), &TitleSceneView::OnClickedSettingsButton);
  route(twitterButton_.Get(), &TitleSceneView::OnClickedTwitterButton);
  route(officialButton_.Get(), &TitleSceneView::OnClickedOfficialButton);
}

void TitleSceneView::StartBlinking() {
  auto* label = tapToStartText_.Get();
  // blinking_ is set only once a label is found, so a call that comes too early can be repeated,
  // and a later one starts no second loop.
  if (blinking_ || !label) return;
  auto* group = label->GetComponent<engine::CanvasGroup>();
  if (!group) group = label->AddComponent<engine::CanvasGroup>();
  blinking_ = true;
  // Linked to the label: the loop ends with it.
  engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha, 0.f, kBlinkSeconds)
      ->SetEase(engine::Ease::InCubic)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetLink(label);
}

void TitleSceneView::SetWindows(EasyFadeUIView* titleWindow, EasyFadeUIView* menuWindow) {
  titleWindow_ = titleWindow;
  menuWindow_ = menuWindow;
}

void TitleSceneView::SetButtons(engine::Button* join, engine::Button* settings, engine::Button* twitter,
                                engine::Button* official) {
  joinButton_ = join;
  settingsButton_ = settings;
  twitterButton_ = twitter;
  officialButton_ = official;
}

void TitleSceneView::PlayLoadingAnimation() {
  isLoading_ = true;
  if (auto* label = tapToStartText_.Get()) label->SetActive(false);
  if (auto* view = loadAnimationView_.Get()) view->Play();
}

// Works whether or not the animation runs; the scene builder also calls it to set the idle state.
void TitleSceneView::KillLoadingAnimation() {
  isLoading_ = false;
  if (auto* label = tapToStartText_.Get()) label->SetActive(true);
  if (auto* view = loadAnimationView_.Get()) view->Kill();
}

void TitleSceneView::SetTitleUIDisplayed(bool isDisplayed) {
  isTitleUIDisplayed_ = isDisplayed;
  // The join button is not in the list, so a tap to start stays possible while these are hidden.
  for (auto* button : {settingsButton_.Get(), twitterButton_.Get(), officialButton_.Get()}) {
    if (button) button->object().SetActive(isDisplayed);
  }
}

void TitleSceneView::SetDisplayMenuWindow(bool isDisplayed) {
  // Kept even without a window, because the settings button toggles from this flag.
  isMenuWindowActive_ = isDisplayed;
  if (auto* menu = menuWindow_.Get()) menu->PlayFade(isDisplayed, 0.f);
}

void TitleSceneView::UpdatedMaintenanceDialogStatus(bool isShowMaintenanceDialog) {
  // Closing the dialog brings back the title window but does not restart the loading icon.
  if (isShowMaintenanceDialog) KillLoadingAnimation();
  isTitleWindowShown_ = !isShowMaintenanceDialog;
  if (auto* title = titleWindow_.Get()) title->PlayFade(!isShowMaintenanceDialog, 0.f);
}

void TitleSceneView::OnClickedJoinButton() {
  taps_->Tap();
  // Comes before the listeners, since one of them may start the load at once.
  SetDisplayMenuWindow(false);
  OnClickedJoinButtonListener.Invoke();
}

void TitleSceneView::OnClickedSettingsButton() {
  taps_->Tap();
  // The menu starts closed, so the first tap opens it and the second closes it.
  SetDisplayMenuWindow(!isMenuWindowActive_);
}

void TitleSceneView::OnClickedTwitterButton() {
  taps_->Tap();
  engine::Application::Instance().OpenURL(Domain::TwitterUrl);
}

void TitleSceneView::OnClickedOfficialButton() {
  taps_->Tap();
  // With no subscriber the click gives its feedback and nothing more.
  officialButtonClicked_.OnNext(engine::Unit{});
}

}  // namespace hv
