#include "Core/UI/Voxel/CubeListCell.h"

namespace hv {

void CubeListCell::SetParts(engine::RawImage* thumbnailImage, engine::Button* button, EasyFadeUIView* uiView,
                            engine::SceneObject* selectedImage) {
  thumbnailImage_ = thumbnailImage;
  button_ = button;
  uiView_ = uiView;
  selectedImage_ = selectedImage;
}

// A pooled copy of a row shows its records in its own parts, not the template's, also
// when it is filled before its OnCreate runs (a copy made while its list switches on).
void CubeListCell::OwnParts() {
  thumbnailImage_.Relocate(object());
  button_.Relocate(object());
  uiView_.Relocate(object());
  selectedImage_.Relocate(object());
}

void CubeListCell::OnCreate() { OwnParts(); }

void CubeListCell::OnStart() {
  if (auto* button = button_.Get()) {
    button->onClick
        .AddListener([this] {
          if (currentData_) onClicked_.OnNext(currentData_);
        })
        .AddTo(this);
  }
}

void CubeListCell::SetData(DataPtr data) {
  OwnParts();
  if (!data) {
    SetInvisible();
    return;
  }
  if (currentData_ && currentData_->id == data->id) return;
  currentData_ = data;
  if (auto* view = uiView_.Get()) view->PlayFade(true, 0);
  SetSelected(data->isSelected);
  if (data->thumbnail && data->thumbnail->IsAlive()) {
    if (auto* image = thumbnailImage_.Get()) image->SetTexture(data->thumbnail);
    return;
  }
  FetchThumbnail(std::move(data)).Forget();
}

engine::Task<void> CubeListCell::FetchThumbnail(DataPtr data) {
  CubeThumbnailGenerator* generator = data->thumbnailGenerator.Get();
  if (!generator) co_return;
  auto making = generator->GenerateThumbnailAsync(data->voxels, data->isCharacter);
  std::shared_ptr<engine::Texture2D> picture = co_await making;
  data->thumbnail = picture;
  // A cell given another record meanwhile keeps its picture; the record keeps this one.
  if (currentData_ && currentData_->id == data->id) {
    if (auto* image = thumbnailImage_.Get()) image->SetTexture(picture);
  }
}

void CubeListCell::SetSelected(bool isSelected) {
  OwnParts();
  if (auto* mark = selectedImage_.Get()) mark->SetActive(isSelected);
}

bool CubeListCell::IsSelectedShown() const {
  auto* mark = selectedImage_.Get();
  return mark && mark->IsActiveSelf();
}

void CubeListCell::SetInvisible() {
  OwnParts();
  currentData_.reset();
  if (auto* view = uiView_.Get()) view->PlayFade(false, 0);
  SetSelected(false);
}

}  // namespace hv
