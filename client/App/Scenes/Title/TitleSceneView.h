#pragma once
// TitleSceneView: the title screen: the blinking tap-to-start label (its alpha to 0
// and back, 1.2 s each way, for as long as the view lives), the join tap area, the
// settings toggle of the menu window with its social-network and official-page
// buttons, and the loading icon. Its code only shows and hides what it references;
// every button first gives the tap feedback. A join tap closes the menu and runs the
// listeners of OnClickedJoinButtonListener in the order they were added; the
// social-network button opens the game's account page in the browser; a tap of the
// official-page button is raised for the presenter, which opens the page.
//
//   view->OnClickedJoinButtonListener.AddListener([this] { TryLoadAsync().Forget(); }).AddTo(this);
//   view->OnClickedJoinButton();          // what the join area's click does
//   view->OnClickedOfficialButtonAsObservable().Subscribe([this](engine::Unit) { ... }).AddTo(this);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/LoadAnimationView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"

namespace hv {

class TitleSceneView : public engine::Behaviour, public engine::Injectable {
 public:
  engine::Callbacks<> OnClickedJoinButtonListener;

  // From the scene's TitleLifetimeScope.
  HV_INJECT(LoadAnimationView, AppService<AVPlayerService>)
  void Construct(LoadAnimationView* view, AVPlayerService* taps) {
    loadAnimationView_ = view;
    taps_ = taps;
  }
  /* SCENE PARTS (set when the scene is built) */
  void SetTapToStartText(engine::SceneObject* label) { tapToStartText_ = label; }
  void SetWindows(EasyFadeUIView* titleWindow, EasyFadeUIView* menuWindow);
  void SetButtons(engine::Button* join, engine::Button* settings, engine::Button* twitter, engine::Button* official);

  void PlayLoadingAnimation();
  void KillLoadingAnimation();
  void SetTitleUIDisplayed(bool isDisplayed);
  // Fades the menu window at once (duration 0).
  void SetDisplayMenuWindow(bool isDisplayed);
  void UpdatedMaintenanceDialogStatus(bool isShowMaintenanceDialog);

  // The clicks of the join area, the menu toggle and the two link buttons.
  void OnClickedJoinButton();
  void OnClickedSettingsButton();
  void OnClickedTwitterButton();
  void OnClickedOfficialButton();
  engine::Observable<engine::Unit> OnClickedOfficialButtonAsObservable() const {
    return officialButtonClicked_.AsObservable();
  }

  bool IsLoadingAnimationPlaying() const { return isLoading_; }
  bool IsMenuWindowActive() const { return isMenuWindowActive_; }
  bool IsTitleWindowShown() const { return isTitleWindowShown_; }
  bool IsTitleUIDisplayed() const { return isTitleUIDisplayed_; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void StartBlinking();

  engine::Ref<LoadAnimationView> loadAnimationView_;
  AVPlayerService* taps_ = nullptr;
  engine::Ref<engine::SceneObject> tapToStartText_;
  engine::Ref<EasyFadeUIView> titleWindow_, menuWindow_;
  engine::Ref<engine::Button> joinButton_, settingsButton_, twitterButton_, officialButton_;
  bool blinking_ = false;
  engine::Subject<engine::Unit> officialButtonClicked_;
  bool isLoading_ = false;
  bool isMenuWindowActive_ = false;
  bool isTitleWindowShown_ = true;
  bool isTitleUIDisplayed_ = true;
};

}  // namespace hv
