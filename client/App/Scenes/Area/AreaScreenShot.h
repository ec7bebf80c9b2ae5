#pragma once
// The area scene's screenshot mode: the HUD's "ScreenShotButton", the free camera
// ("ScreenshotCamera", a rig camera over the orbit rig while the mode is on) with its
// zoom, the presenter, and the builders of the mode overlay and the result card. The
// names of the objects are the ones tests and the UI driver tap by: the overlay's
// "ScreenShotCloseButton", "ShutterButton", "ScreenShotSettingsButton", the toggles
// "NameTagToggle", "LookAtCameraToggle", "CameraFocusToggle", "GridToggle",
// "UIInvisibleToggle", and the card's "ScreenShotResultButton".
//
//   hv::AddScreenShot(root, hud, cameraObject, viewpointInput);   // after AddHud
//
// Main thread only.

namespace engine {
class SceneObject;
}

namespace hv {

class ViewpointInputHandler;

void AddScreenShot(engine::SceneObject* root, engine::SceneObject* hud, engine::SceneObject* mainCamera,
                   ViewpointInputHandler* viewpointInput);

}  // namespace hv
