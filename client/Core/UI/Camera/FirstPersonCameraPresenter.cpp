/*
 * Turns the shared mode into scene changes: OnStart subscribes to the model, and each value it
 * reports goes through SetEnabled, which sets layers, look, name plate and rig camera together.
 * Teleports and skin changes come in by subscriptions of their own, while OnUpdate passes the
 * settings on to the look target.
 */
#include "Core/UI/Camera/FirstPersonCameraPresenter.h"

#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonCameraTarget.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLayers.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLookingTarget.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/UI/PlayerID/PlayerIDView.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>

namespace hv {

namespace {

int32_t WithLayer(int32_t mask, int layer, bool on) {
  // A negative layer has no bit to shift to, so the mask stays as it is. Otherwise mask 0b0101
  // with layer 1 on gives 0b0111, and with layer 2 off 0b0001.
  if (layer < 0) return mask;
  const auto bit = static_cast<int32_t>(1u << layer);
  return on ? (mask | bit) : (mask & ~bit);
}

}  // namespace

// Call it before OnStart, which subscribes once to the teleports and skin changes of the player
// set by then.
void FirstPersonCameraPresenter::SetLocalPlayer(LocalPlayer* localPlayer) {
  localPlayer_ = engine::Ref<LocalPlayer>(localPlayer);
}

void FirstPersonCameraPresenter::OnStart() {
  model_ = FirstPersonCameraModel::GetOrRegister();
  mainCamera_ = engine::Ref<engine::Camera>(engine::Camera::main());
  // This runs SetEnabled at once with the current value, so mainCamera_ has to be set first or the
  // starting mask would not be applied.
  model_->IsEnabled().Subscribe([this](bool enabled) { SetEnabled(enabled); }).AddTo(this);

  LocalPlayer* player = localPlayer_.Get();
  if (!player) return;
  if (engine::CharacterActor* actor = player->LocalCharacterActor()) {
    actor->OnTeleport([this](engine::Vector3, engine::Vector3) { ResetLook(); }).AddTo(this);
  }
  if (auto* customize = dynamic_cast<PlayerCustomize*>(player->PlayerCustomize())) {
    customize->OnSkinChangedObservable()
        .Subscribe([this](const std::string&) {
          // In third person a new skin can wait: SetEnabled prepares the copies at the next
          // switch.
          if (model_ && model_->IsEnabled().Value()) SetupHeadlessModel();
        })
        .AddTo(this);
  }
}

void FirstPersonCameraPresenter::OnUpdate() {
  if (FirstPersonCameraTarget* target = firstPersonCameraTarget.Get()) {
    target->Speed = firstPersonCameraSettings.Speed();
    target->InverseY = firstPersonCameraSettings.InversedY();
    target->InverseX = firstPersonCameraSettings.InversedX();
  }
}

void FirstPersonCameraPresenter::OnDestroy() {
  if (model_) ModelLocator::Remove<FirstPersonCameraModel>(model_, true);
  model_.reset();
}

void FirstPersonCameraPresenter::SetupHeadlessModel() {
  LocalPlayer* player = localPlayer_.Get();
  auto* customize = player ? dynamic_cast<LocalPlayerCustomize*>(player->PlayerCustomize()) : nullptr;
  if (!customize) return;
  // Names the layers before the avatar's set-up looks them up.
  FirstPersonLayers::FirstPersonOnly();
  FirstPersonLayers::ThirdPersonOnly();
  // Not awaited: the mode switch carries on while the copies may still be in the making.
  customize->SetupHeadlessModelAsync().Forget();
}

void FirstPersonCameraPresenter::ResetLook() {
  FirstPersonCameraTarget* target = firstPersonCameraTarget.Get();
  if (!target) return;
  LocalPlayer* player = localPlayer_.Get();
  engine::CharacterActor* actor = player ? player->LocalCharacterActor() : nullptr;
  // Without an actor the look falls back to the identity rotation.
  target->SetRotation(actor ? actor->rotation() : engine::Quaternion::Identity());
}

void FirstPersonCameraPresenter::SetEnabled(bool enabled) {
  SetupHeadlessModel();
  const int firstPersonOnly = FirstPersonLayers::FirstPersonOnly();
  const int thirdPersonOnly = FirstPersonLayers::ThirdPersonOnly();
  if (engine::Camera* camera = mainCamera_.Get()) {
    int32_t mask = camera->cullingMask();
    mask = WithLayer(mask, firstPersonOnly, enabled);
    mask = WithLayer(mask, thirdPersonOnly, !enabled);
    camera->SetCullingMask(mask);
  }
  // Comes before the rig camera is enabled, so that its view starts from the avatar's facing and
  // not from the angles left by the last use.
  if (enabled) ResetLook();
  if (FirstPersonLookingTarget* looking = firstPersonLookingTarget.Get()) looking->object().SetActive(enabled);
  if (PlayerIDView* view = playerIdView.Get()) view->SetVisible(!enabled);
  if (engine::RigCamera* camera = virtualCamera.Get()) camera->SetEnabled(enabled);
}

}  // namespace hv
