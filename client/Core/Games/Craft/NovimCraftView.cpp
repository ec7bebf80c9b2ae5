/*
 * Turns button clicks into events and passes what it is given on to the scene's widgets. SetParts
 * stores the widget references and OnStart then hooks up the clicks, so a button set after the
 * start raises nothing. Each widget is fetched from its reference at the moment of use, and a
 * missing one is skipped. The weapon button keeps no selected flag: its mark's active state is the
 * state.
 */
#include "Core/Games/Craft/NovimCraftView.h"

#include "engine/Reactive/Broker.h"

namespace hv {

void NovimCraftView::SetParts(engine::Button* placeButton, engine::Button* placeFinishButton,
                              engine::Transform* previewRoot, engine::Canvas* canvas,
                              engine::RawImage* placeButtonImage) {
  placeButton_ = placeButton;
  placeFinishButton_ = placeFinishButton;
  previewRoot_ = previewRoot;
  canvas_ = canvas;
  placeButtonImage_ = placeButtonImage;
  SetPlaceButtonActive(false);
}

std::shared_ptr<engine::AnimatorOverrideController> NovimCraftView::MakeAPoseAnimatorController() {
  return MakeAPoseController();
}

void NovimCraftView::OnStart() {
  if (auto* place = placeButton_.Get()) place->onClick.AddListener([this] { onPlace_.OnNext(engine::Unit{}); }).AddTo(this);
  if (auto* finish = placeFinishButton_.Get()) {
    finish->onClick.AddListener([this] { onPlaceFinish_.OnNext(engine::Unit{}); }).AddTo(this);
  }
}

// Both buttons switch together, which is why IsPlaceButtonActive need ask only one of them.
void NovimCraftView::SetPlaceButtonActive(bool isActive) {
  if (auto* place = placeButton_.Get()) place->object().SetActive(isActive);
  if (auto* finish = placeFinishButton_.Get()) finish->object().SetActive(isActive);
}

bool NovimCraftView::IsPlaceButtonActive() const {
  auto* place = placeButton_.Get();
  return place && place->object().IsActiveSelf();
}

void NovimCraftView::SetCanvasCamera(engine::Camera* camera) {
  if (auto* canvas = canvas_.Get()) canvas->SetWorldCamera(camera);
}

void NovimCraftView::SetPlaceButtonImage(std::shared_ptr<engine::Texture2D> texture) {
  if (auto* image = placeButtonImage_.Get()) image->SetTexture(std::move(texture));
}

void WeaponButton::SetParts(engine::Button* button, engine::SceneObject* selectedImage) {
  button_ = button;
  selectedImage_ = selectedImage;
  SetUnselected();
}

void WeaponButton::OnStart() {
  if (auto* button = button_.Get()) {
    button->onClick
        .AddListener([this] {
          // Marked before the message goes out, so a subscriber that calls SetUnselected has the
          // last word.
          if (auto* mark = selectedImage_.Get()) mark->SetActive(true);
          engine::Broker::Publish(ClickMessage{});
        })
        .AddTo(this);
  }
}

void WeaponButton::SetUnselected() {
  if (auto* mark = selectedImage_.Get()) mark->SetActive(false);
}

// Reads the mark's own flag, not its parents'; without a mark the answer is false.
bool WeaponButton::IsSelected() const {
  auto* mark = selectedImage_.Get();
  return mark && mark->IsActiveSelf();
}

}  // namespace hv
