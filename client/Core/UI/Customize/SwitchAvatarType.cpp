/*
 * Hooks each tab button that is set to its handler, which plays the feedback before it publishes
 * the tab.
 */
#include "Core/UI/Customize/SwitchAvatarType.h"

#include "Base/ServiceLocator.h"
#include "View/UI/TapFeedback.h"

namespace hv {

void SwitchAvatarType::OnStart() {
  // AddTo ends the listener with this component, whose pointer the lambda holds.
  if (auto* button = skinButton_.Get()) button->onClick.AddListener([this] { OnSelectSkin(); }).AddTo(this);
  if (auto* button = itemButton_.Get()) button->onClick.AddListener([this] { OnSelectItem(); }).AddTo(this);
}

void SwitchAvatarType::OnSelectSkin() {
  TapFeedback::Play();
  onSelectAvatar_.OnNext(AvatarType::Skin);
}

void SwitchAvatarType::OnSelectItem() {
  TapFeedback::Play();
  onSelectAvatar_.OnNext(AvatarType::Item);
}

}  // namespace hv
