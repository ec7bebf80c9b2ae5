/*
 * Joins HUD views to stored state: name-plate taps go through SetNameplateVisibility, which
 * updates both the setting and the buttons, while the profile icon follows the repository's
 * stream.
 */
#include "Core/UI/PlayerID/NameplatePresenter.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/User/UserRepository.h"

namespace hv {

void NameplatePresenter::OnStart() {
  if (auto* view = view_.Get()) {
    view->OnVisibilityRequestedAsObservable().Subscribe([this](bool visible) { SetNameplateVisibility(visible); }).AddTo(this);
  }
  // With no stored value, plates count as visible.
  SetNameplateVisibility(settings_->GetBool(SettingsKey::NamePlateVisible, true));
}

void NameplatePresenter::SetNameplateVisibility(bool visible) {
  // Publishes the change every label refreshes from.
  settings_->SetBool(SettingsKey::NamePlateVisible, visible);
  if (auto* view = view_.Get()) view->SetNameplateVisibility(visible);
}

void MyProfileIconPresenter::OnStart() {
  auto repository = users_->current;
  // Without a current user repository there is nothing to follow, and the icon is left as it is.
  if (!repository) return;
  // Delivers the current icon (or none) at once.
  repository->OnUpdateProfileIcon()
      .Subscribe([this](const UserRepository::Icon& icon) {
        if (auto* view = icon_.Get()) view->SetImage(icon);
      })
      .AddTo(this);
}

}  // namespace hv
