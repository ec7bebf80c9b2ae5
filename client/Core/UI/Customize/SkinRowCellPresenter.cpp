#include "Core/UI/Customize/SkinRowCellPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/Shared/AVPlayerService.h"

#include <string>

namespace hv {

void SkinRowCellPresenter::OnStart() {
  auto* model = skinRowCellModel_.Get();
  auto* view = skinRowCellView_.Get();
  if (!model || !view) return;
  model->OnUpdateAddress()
      .Subscribe([this](const std::string& address) {
        if (auto* v = skinRowCellView_.Get()) v->SetActive(!address.empty());
      })
      .AddTo(this);
  model->OnUpdateIcon()
      .Subscribe([this](const std::shared_ptr<engine::Sprite>& icon) {
        if (auto* v = skinRowCellView_.Get()) v->SetIcon(icon);
      })
      .AddTo(this);
  model->OnSwitchEquipState()
      .Subscribe([this](bool equipped) {
        if (auto* v = skinRowCellView_.Get()) v->SetEquipState(equipped);
      })
      .AddTo(this);
  model->OnUpdateIsUploadButton()
      .Subscribe([this](bool isUpload) {
        if (auto* v = skinRowCellView_.Get()) v->SetUploadButton(isUpload);
      })
      .AddTo(this);
  model->OnUpdateUsable()
      .Subscribe([this](bool usable) {
        if (auto* v = skinRowCellView_.Get()) v->SetUnusableImageActive(!usable);
      })
      .AddTo(this);
  view->OnClickedEquipButton().Subscribe([this](engine::Unit) { OnChooseSkin().Forget(); }).AddTo(this);
}

engine::Task<void> SkinRowCellPresenter::OnChooseSkin() {
  auto* model = skinRowCellModel_.Get();
  auto* customize = localPlayerCustomize_.Get();
  if (!model || !customize) co_return;
  // Owned but not usable: the mark says so, and wearing it would save and announce a
  // skin the user may not wear.
  if (!model->IsUsable()) co_return;
  av_->Tap();
  auto changing = customize->RequestUpdateSkin(model->Address(), nullptr);
  co_await changing;
}

}  // namespace hv
