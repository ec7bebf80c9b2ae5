/*
 * Works out a name plate's state from the user record, the settings and the first-person mode. The
 * link status is cached in currentStatus_ and compared at each id update, while the two ShouldShow
 * methods compute their answer afresh on each call. The subjects announce later changes, so a
 * listener reads the state once for itself.
 */
#include "Core/UI/PlayerID/PlayerIDModel.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"

#include "engine/Text/Unicode.h"

#include <variant>

namespace hv {

PlayerIDModel::PlayerIDModel(SettingsService* settings, const IReaderUserData* userData, bool isLocalPlayer)
    : settings_(settings), userData_(userData), isLocalPlayer_(isLocalPlayer) {
  // No one can have subscribed yet, so an account that is already linked is noted here without a
  // listener hearing of it.
  UpdateStatus();
  // Also delivers the current id at once, which changes nothing then.
  disposables_.Add(userData_->OnUpdateTwitterId().Subscribe([this](const std::string&) { UpdateStatus(); }));
  disposables_.Add(settings_->OnSettingsValueChangedAsObservable().Subscribe(
      [this](const SettingsService::SettingsValueChangedEvent& e) {
        const bool* value = std::get_if<bool>(&e.Value);
        if (!value) return;
        if (e.Key.Is(SettingsKey::PlayerIconVisible)) {
          onPlayerIconVisibleSubject_.OnNext(*value);
        } else if (e.Key.Is(SettingsKey::NamePlateVisible)) {
          onNamePlateVisibleSubject_.OnNext(*value);
        }
      }));
}

void PlayerIDModel::UpdateStatus() {
  const int status = engine::Unicode::Trim(userData_->TwitterId()).empty() ? 0 : 1;
  // Only a change between 0 and 1 is published: replacing one linked id with another stays at 1
  // and notifies nobody.
  if (status == currentStatus_) return;
  currentStatus_ = status;
  onStatusChangedSubject_.OnNext();
}

bool PlayerIDModel::IsFirstPersonOn() const {
  // The first-person mode belongs to this device's user, so for a remote player the camera model
  // is not even asked.
  return isLocalPlayer_ && FirstPersonCameraModel::GetOrRegister()->IsEnabled().Value();
}

bool PlayerIDModel::ShouldShow() const {
  if (IsFirstPersonOn()) return false;
  return settings_->GetBool(SettingsKey::NamePlateVisible, true);
}

bool PlayerIDModel::ShouldShowProfileIcon() const {
  if (userData_->IsAI() || IsFirstPersonOn()) return false;
  return settings_->GetBool(SettingsKey::PlayerIconVisible, true);
}

engine::Color PlayerIDModel::GetNameViewColor() const {
  return currentStatus_ == 1 ? LinkedNameColor : engine::Color(1.f, 1.f, 1.f, 1.f);
}

}  // namespace hv
