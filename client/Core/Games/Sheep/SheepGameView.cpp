/*
 * Writes the money label and switches the two buttons' scene objects on and off. Each part sits
 * behind a Ref that is looked up on every call, so an update for a part that is not there changes
 * nothing.
 */
#include "Core/Games/Sheep/SheepGameView.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

void SheepGameView::SetParts(engine::Label* currentMoneyText, engine::Button* grabButton, engine::Button* throwButton) {
  currentMoneyText_ = engine::Ref<engine::Label>(currentMoneyText);
  grabButton_ = engine::Ref<engine::Button>(grabButton);
  throwButton_ = engine::Ref<engine::Button>(throwButton);
}

void SheepGameView::UpdateCurrentMoney(int amount) {
  if (engine::Label* label = currentMoneyText_.Get()) label->SetText(std::to_string(amount) + " $");
}

void SheepGameView::ShowGrabButton(bool shown) {
  if (engine::Button* button = grabButton_.Get()) button->object().SetActive(shown);
}

void SheepGameView::ShowThrowButton(bool shown) {
  if (engine::Button* button = throwButton_.Get()) button->object().SetActive(shown);
}

}  // namespace hv
