#pragma once
// TitleSceneView: the title screen: the tap-to-start label, the join tap area, the
// menu with the settings, social-network and official-page buttons, and the loading
// icon. Its code only shows and hides what it references; a join tap runs the
// listeners of OnClickedJoinButtonListener in the order they were added, and a tap of
// the official-page button is raised for the presenter, which opens the page.
//
//   view->OnClickedJoinButtonListener.AddListener([this] { TryLoadAsync().Forget(); }).AddTo(this);
//   view->OnClickedJoinButton();          // what the join area's click does
//   view->OnClickedOfficialButtonAsObservable().Subscribe([this](engine::Unit) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Views/LoadAnimationView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Callbacks.h"

namespace hv {

class TitleSceneView : public engine::Behaviour, public engine::Injectable {
 public:
  engine::Callbacks<> OnClickedJoinButtonListener;

  // From the scene's TitleLifetimeScope.
  HV_INJECT(LoadAnimationView)
  void Construct(LoadAnimationView* view) { loadAnimationView_ = view; }
  void SetTapToStartText(engine::SceneObject* label) { tapToStartText_ = label; }

  void PlayLoadingAnimation();
  void KillLoadingAnimation();
  void SetTitleUIDisplayed(bool isDisplayed) { isTitleUIDisplayed_ = isDisplayed; }
  void SetDisplayMenuWindow(bool isDisplayed) { isMenuWindowActive_ = isDisplayed; }
  void UpdatedMaintenanceDialogStatus(bool isShowMaintenanceDialog);

  // The clicks of the join area, the menu toggle and the official-page button.
  void OnClickedJoinButton();
  void OnClickedSettingsButton() { SetDisplayMenuWindow(!isMenuWindowActive_); }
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

 private:
  engine::Ref<LoadAnimationView> loadAnimationView_;
  engine::Ref<engine::SceneObject> tapToStartText_;
  engine::Subject<engine::Unit> officialButtonClicked_;
  bool isLoading_ = false;
  bool isMenuWindowActive_ = false;
  bool isTitleWindowShown_ = true;
  bool isTitleUIDisplayed_ = true;
};

}  // namespace hv
