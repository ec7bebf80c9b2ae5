#pragma once
// FirstPersonCameraPresenter: applies the first-person mode of the shared
// FirstPersonCameraModel: on, the first-person rig camera takes over, the main camera
// draws the avatar's head-less copies instead of its head, the avatar turns to where
// the camera looks and its own name plate is hidden; off, the reverse. A teleport
// restarts the look from the avatar's new facing.
//
//   presenter->SetLocalPlayer(localPlayer);   presenter->virtualCamera = fpRigCamera;
//   presenter->firstPersonCameraTarget = target;  presenter->firstPersonLookingTarget = looking;
//   presenter->playerIdView = ownNamePlate;   // may stay none
//
// The presenter owns the model's registration: it removes and disposes it when it
// ends. Main thread only.

#include "Core/Players/Camera/FirstPerson/FirstPersonCameraSettings.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace engine {
class Camera;
class RigCamera;
}  // namespace engine

namespace hv {

class FirstPersonCameraModel;
class FirstPersonCameraTarget;
class FirstPersonLookingTarget;
class LocalPlayer;
class PlayerIDView;

class FirstPersonCameraPresenter : public engine::Behaviour {
 public:
  HV_CLONEABLE(FirstPersonCameraPresenter)

  /* SCENE SET-UP */
  void SetLocalPlayer(LocalPlayer* localPlayer);
  engine::Ref<engine::RigCamera> virtualCamera;
  engine::Ref<FirstPersonCameraTarget> firstPersonCameraTarget;
  engine::Ref<FirstPersonLookingTarget> firstPersonLookingTarget;
  FirstPersonCameraSettings firstPersonCameraSettings;
  engine::Ref<PlayerIDView> playerIdView;

  // Applies one mode (the model's value is followed; this does not change it).
  void SetEnabled(bool enabled);
  engine::Camera* mainCamera() const { return mainCamera_.Get(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetupHeadlessModel();
  void ResetLook();

  engine::Ref<LocalPlayer> localPlayer_;
  engine::Ref<engine::Camera> mainCamera_;
  std::shared_ptr<FirstPersonCameraModel> model_;
};

}  // namespace hv
