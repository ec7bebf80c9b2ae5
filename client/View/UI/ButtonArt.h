#pragma once
// ButtonArt: the look the HUD's and the dialogs' buttons share: the button's image
// takes the UI art's frame (tinted by the image's colour) and the button an icon above
// its caption, where it has one. The sprites come by asset address from the "ui"
// catalog; until one arrives (or when it never does) the image shows its plain colour.
//
//   auto* menu = dialog_templates::MakeButton("MenuButton", parent, {0, 0});
//   button_art::Decorate(menu, "UI/Hud/icon_menu.png", "UI/Hud/frame_button.png");   // addresses
//
// Main thread only.

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Toggle.h"

#include <string>
#include <string_view>

namespace hv {

// Puts the sprite at an asset address on the image of its object, loaded once the
// object starts; a load that fails leaves the image as it is, with a warning.
class AddressedSprite : public engine::Behaviour {
 public:
  AddressedSprite() = default;
  AddressedSprite(const AddressedSprite& other)
      : engine::Behaviour(other),
        address_(other.address_),
        hiddenUntilLoaded_(other.hiddenUntilLoaded_),
        yieldsToOwnSprite_(other.yieldsToOwnSprite_) {}
  HV_CLONEABLE(AddressedSprite)

  void SetAddress(std::string address) { address_ = std::move(address); }
  // The image draws nothing until the sprite arrives (and for good when it never does),
  // instead of its plain colour.
  void SetHiddenUntilLoaded(bool hidden) { hiddenUntilLoaded_ = hidden; }
  // A sprite the image was given before this one arrived (a cell's picture) stays.
  void SetYieldsToOwnSprite(bool yields) { yieldsToOwnSprite_ = yields; }
  const std::string& address() const { return address_; }
  // Whether the image shows the address's sprite.
  bool Shown() const;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> LoadAsync(std::string address, engine::CancellationToken ct);

  std::string address_;
  bool hiddenUntilLoaded_ = false;
  bool yieldsToOwnSprite_ = false;
};

// Frames its button once it starts, when by then it is a plain captioned one (see
// button_art::FrameCaptioned) and the UI art's catalog is loaded: every coloured text
// button has the HUD's shape, whoever built it, and a builder that adds its caption
// after the button needs no second step.
class FrameWhenCaptioned : public engine::Behaviour {
 public:
  HV_CLONEABLE(FrameWhenCaptioned)

 protected:
  void OnStart() override;
};

namespace button_art {

// The name of the icon's child object of a decorated button.
inline constexpr const char* kIconName = "Icon";
// The rounded frame of the UI art's buttons, this layer's own sprite.
inline constexpr std::string_view kButtonFrame = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/frame_button.png";

// The marker of a point to tap (a bone over a preview) and the chosen one: white discs
// the marker's image tints.
inline constexpr std::string_view kMarker = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/icon_marker.png";
inline constexpr std::string_view kMarkerChosen =
    "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/icon_marker_chosen.png";
// The tint of what is chosen: a toggle that is on, a chosen marker.
inline constexpr engine::Color kChosenColor = engine::Color8(250, 191, 51, 255).ToColor();

// The frame's sprite on `image` (a button's or a panel's).
void SetFrame(engine::Image& image, std::string_view frameAddress);
// Frames `button`'s image and adds its icon: in the middle, or above the button's
// "Text" caption, which moves to the lower part.
void Decorate(engine::Button* button, std::string_view iconAddress, std::string_view frameAddress);
// The same for a tool toggle, which shows the chosen colour while it is on (its graphic,
// unless it has one).
void Decorate(engine::Toggle* toggle, std::string_view iconAddress, std::string_view frameAddress);
// The same for a picture that is no button (a game's indicator in the HUD's style):
// `image` takes the frame, and its object the icon above its "Text" caption.
void DecorateTile(engine::Image* image, std::string_view iconAddress, std::string_view frameAddress);
// Frames a plain captioned button (its own image without a sprite, a caption, no
// picture of its own below it), so that text buttons have the icon buttons' shape.
// Cells and picture buttons are left as they are, and so is a sprite the image is given
// before the frame arrives. True when it framed it.
bool FrameCaptioned(engine::Button* button, std::string_view frameAddress);

}  // namespace button_art

}  // namespace hv
