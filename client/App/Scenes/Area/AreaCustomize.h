#pragma once
// The area scene's parts of dressing the local avatar and of its emotes:
// - on the HUD's base panel, the customise button (opens the customise window on the
//   skin tab; the room's Enable_Avatar_Button records show and hide it) and the
//   interface's stepping aside while the window is open (CloseCustomizeWindow brings
//   it back when the window closes);
// - in the HUD's emote palette, the emote list (the worn skin's and items' emotes,
//   then the owned ones; a tap plays one on the local player);
// - on the local player, the anchor kept at the worn skin's chest height, and on the
//   world's root the item gravity.
//
//   auto* hud = hv::AddHud(root, camera);       // AddHud calls AddHudCustomize(canvas)
//   hv::AddLocalPlayerCustomizeParts(root, player, animator);   // before the player's scope
//
// Object names are the ones tests tap by. Main thread only.

namespace engine {
class Animator;
class ScopeBuilder;
class SceneObject;
}  // namespace engine

namespace hv {

// Object names under the HUD canvas.
namespace area_customize {
inline constexpr const char* kCustomize = "BasePanel/Customize";
inline constexpr const char* kCustomizeButton = "BasePanel/Customize/CustomizeButton";
inline constexpr const char* kEmoteList = "BasePanel/Emote/EmotePalette/EmoteList";
// Under the local player.
inline constexpr const char* kSkinHeightAnchor = "SkinHeightAnchor";
}  // namespace area_customize

// Builds the customise button and the emote list into the HUD made by AddHud (its
// canvas), which must already hold its base panel, emote palette and templates.
void AddHudCustomize(engine::SceneObject* hudCanvas);
// Registers what AddHudCustomize made in the HUD's scope, so that it gets the room
// channel's receiver and the local player's EmoteController from the area's scope.
void ConfigureHudCustomize(engine::ScopeBuilder& builder);

// The chest-height anchor under `player` (wired by the local player's scope, which must
// be added after this) and the item gravity handler on the world's `root`.
void AddLocalPlayerCustomizeParts(engine::SceneObject* root, engine::SceneObject* player, engine::Animator* animator);

}  // namespace hv
