#pragma once
// The building blocks of the start-up screens (title, sign-up, naming): a canvas that
// scales like the HUD's, framed buttons and panels from the UI art, and labels whose
// text comes from the language tables.
//
//   auto* canvas = start_screen::MakeCanvas("SignUpCanvas", root);
//   auto* panel = start_screen::MakePanel(canvas, "Panel", {640, 460});
//   auto* ok = start_screen::MakeTextButton(panel, "SignUpButton", "SIGNUP_START", {0, -110}, {360, 80});
//
// Positions are in the canvas's reference units (1280 x 720 scaled to the screen's
// short side, as the HUD), relative to the parent's centre.

#include "engine/Math/Vector2.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine

namespace hv {
class EasyFadeUIView;
}  // namespace hv

namespace hv::start_screen {

engine::SceneObject* MakeCanvas(const std::string& name, engine::SceneObject* parent);
// The screens' picture behind everything on `canvas`, covering it at either orientation.
engine::SceneObject* MakeBackdrop(engine::SceneObject* canvas);
// A panel on the art's panel frame.
engine::SceneObject* MakePanel(engine::SceneObject* parent, const std::string& name, engine::Vector2 size,
                               engine::Vector2 position = {0, 0});
// A label whose text is the language tables' `key`.
engine::Label* MakeText(engine::SceneObject* parent, const std::string& name, const std::string& key,
                        engine::Vector2 position, engine::Vector2 size, float fontSize);
// A framed button with a caption from the tables.
engine::Button* MakeTextButton(engine::SceneObject* parent, const std::string& name, const std::string& key,
                               engine::Vector2 position, engine::Vector2 size);
// Gives a button made elsewhere the size, frame and caption of these screens' buttons.
void Dress(engine::Button* button, const std::string& key, engine::Vector2 size);
// A framed button whose caption shows a value the code sets (no table text).
std::pair<engine::Button*, engine::Label*> MakeValueButton(engine::SceneObject* parent, const std::string& name,
                                                           engine::Vector2 position, engine::Vector2 size);
// A square framed button with an icon of the UI art.
engine::Button* MakeIconButton(engine::SceneObject* parent, const std::string& name, std::string_view iconAddress,
                               engine::Vector2 position, float side = 88);
// The settings button in the top right corner (under `buttonParent`) and the menu panel
// of `windowSize` that folds out below it on `canvas`, closed at first.
struct SettingsMenu {
  engine::Button* button = nullptr;
  engine::SceneObject* window = nullptr;
  EasyFadeUIView* fade = nullptr;
};
SettingsMenu MakeSettingsMenu(engine::SceneObject* buttonParent, engine::SceneObject* canvas, engine::Vector2 windowSize);
// A check box with its caption to the right; off at first.
engine::Toggle* MakeCheckBox(engine::SceneObject* parent, const std::string& name, const std::string& key,
                             engine::Vector2 position, float width);

}  // namespace hv::start_screen
