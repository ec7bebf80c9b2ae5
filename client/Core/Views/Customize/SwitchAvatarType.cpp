/*
 * Turns clicks on two buttons into AvatarType values on one subject, calling the player service's
 * Tap first. No last choice is kept, so clicking the same button twice emits its value twice.
 */
#include "Core/Views/Customize/SwitchAvatarType.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/Shared/AVPlayerService.h"

namespace hv {

void SwitchAvatarType::OnStart() {
  if (auto* button = skinButton_.Get()) button->onClick.AddListener([this] { OnSelectSkin(); }).AddTo(this);
  if (auto* button = itemButton_.Get()) button->onClick.AddListener([this] { OnSelectItem(); }).AddTo(this);
}

void SwitchAvatarType::OnSelectSkin() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  onSelectAvatar_.OnNext(AvatarType::Skin);
}

void SwitchAvatarType::OnSelectItem() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  onSelectAvatar_.OnNext(AvatarType::Item);
}

}  // namespace hv
