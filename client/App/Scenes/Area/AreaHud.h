#pragma once
// The head-up display of an area scene: one screen canvas ("HudCanvas") with the HUD
// state stack over its groups, the header (area address and icon, area information),
// the fold-out menu (app version, user number, logout), the emote toggle, the chat
// (button, log, send field), the speech-bubble window, the home panel with its tabs,
// the developer overlays, the world fade and timer, and the player-status taps and
// follow requests. The names of its objects are the ones tests tap by.
//
//   auto* hud = hv::AddHud(root, mainCamera);   // in the scene's builder
//   ...                                          // the root's scope
//   hv::AddHudLifetimeScope(hud);                // after the root's scope
//
// Main thread only.

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace hv {

// Builds the HUD under `root` (after the scene's "UI" root and camera area); its
// presenters get their collaborators, the room channel's among them, from the scope
// that AddHudLifetimeScope adds once the root's scope has been built.
engine::SceneObject* AddHud(engine::SceneObject* root, engine::Camera* mainCamera);
void AddHudLifetimeScope(engine::SceneObject* hud);
// A part of the HUD's base panel added after the HUD (the voice row), unseen while the
// open home panel leaves the base narrower than `minWidth` (in the HUD's units).
void ShowOnlyWhileTheBaseIsAtLeast(engine::SceneObject* hud, engine::SceneObject* part, float minWidth);
// Gives every button of the HUD (the scene's own additions too, such as the photo and
// voice buttons, and the row templates' buttons) its frame and icon, and the HUD's
// panels their frame: after the last part of the HUD has been added.
void DecorateHud(engine::SceneObject* hud);

}  // namespace hv
