#pragma once
// The area scene's screen canvases, from the bottom up (a higher order draws over and
// takes taps before a lower one). A game's buttons lie over the HUD's bar, which
// leaves them room; whatever the user opens from the HUD (the menu, the emote
// palette, the chat, the home panel) lies over the games, and the dialogs over all.

namespace hv::sorting_order {

// The world's drag area behind everything: a drag on it turns the camera.
inline constexpr int kCameraArea = 0;
// Marks that follow things in the world (the fortress's facility icons).
inline constexpr int kWorldMarks = 5;
// The raid's red wash of a hit: tints the world, not the HUD.
inline constexpr int kDamageWash = 45;
inline constexpr int kHud = 50;
// The buttons of the games played in the area (the tutorial's battles, the raid, the
// creative world's tools).
inline constexpr int kGameControls = 55;
// The tutorial's caption, a band below the battle's.
inline constexpr int kTutorialCaption = 56;
// The lobby games' own screens (kunai, sheep, the custom games).
inline constexpr int kLobbyGames = 60;
// The HUD's panels while open: each is a canvas of its own inside the HUD's.
inline constexpr int kHudPanels = 70;
// The photo mode's buttons and the shot's card over them.
inline constexpr int kPhotoMode = 80;
inline constexpr int kPhotoCard = 90;
inline constexpr int kLoadingScreen = 100;
// The first dialog's order, unless the dialog master says otherwise.
inline constexpr int kDialogs = 9999;

}  // namespace hv::sorting_order
