#include "App/Scenes/Title/TitleSceneView.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/Shared/AVPlayerService.h"

namespace hv {

void TitleSceneView::OnCreate() {
  if (auto* view = loadAnimationView_.Get()) view->Kill();
}

void TitleSceneView::PlayLoadingAnimation() {
  isLoading_ = true;
  if (auto* label = tapToStartText_.Get()) label->SetActive(false);
  if (auto* view = loadAnimationView_.Get()) view->Play();
}

void TitleSceneView::KillLoadingAnimation() {
  isLoading_ = false;
  if (auto* label = tapToStartText_.Get()) label->SetActive(true);
  if (auto* view = loadAnimationView_.Get()) view->Kill();
}

void TitleSceneView::UpdatedMaintenanceDialogStatus(bool isShowMaintenanceDialog) {
  if (isShowMaintenanceDialog) KillLoadingAnimation();
  isTitleWindowShown_ = !isShowMaintenanceDialog;
}

void TitleSceneView::OnClickedJoinButton() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  SetDisplayMenuWindow(false);
  OnClickedJoinButtonListener.Invoke();
}

void TitleSceneView::OnClickedOfficialButton() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  officialButtonClicked_.OnNext(engine::Unit{});
}

}  // namespace hv
