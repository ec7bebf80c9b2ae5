/*
 * Implements two passive HUD views: one turns button taps into visibility requests, the other
 * shows a texture or hides its image when there is none.
 */
#include "Core/UI/PlayerID/NameplateView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

namespace hv {

void NameplateView::SetButtons(engine::Button* hideButton, engine::Button* showButton) {
  hideButton_ = engine::Ref<engine::Button>(hideButton);
  showButton_ = engine::Ref<engine::Button>(showButton);
  // A tap only raises the request; the buttons swap when SetNameplateVisibility is called in
  // answer.
  if (hideButton) hideButton->onClick.AddListener([this] { onVisibilityRequested_.OnNext(false); }).AddTo(this);
  if (showButton) showButton->onClick.AddListener([this] { onVisibilityRequested_.OnNext(true); }).AddTo(this);
}

void NameplateView::SetNameplateVisibility(bool visible) {
  if (engine::Button* hide = hideButton_.Get()) hide->object().SetActive(visible);
  if (engine::Button* show = showButton_.Get()) show->object().SetActive(!visible);
}

void MyProfileIcon::SetRawImage(engine::RawImage* image) { image_ = engine::Ref<engine::RawImage>(image); }

void MyProfileIcon::OnCreate() {
  // An image given earlier through SetRawImage is kept.
  if (!image_) image_ = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
  // Hidden until there is a picture: a blank square says nothing.
  if (engine::RawImage* image = image_.Get()) image->SetEnabled(texture_ != nullptr);
}

void MyProfileIcon::SetImage(std::shared_ptr<engine::Texture2D> texture) {
  // Kept even without an image, since OnCreate reads it to decide whether to show one. The
  // parameter is moved from here, so the lines below use the member.
  texture_ = std::move(texture);
  if (engine::RawImage* image = image_.Get()) {
    image->SetTexture(texture_);
    image->SetEnabled(texture_ != nullptr);
  }
}

}  // namespace hv
