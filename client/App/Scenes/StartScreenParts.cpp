/*
 * Makes the common parts of the start screens, such as the canvas, backdrop, panel, texts,
 * buttons, settings menu and check box. Callers make a canvas first and hang the other parts under
 * it or under a panel. Nearly all of them start from Placed, which gives a named rectangle its
 * size and position. Captions made by MakeText take a localization key, not the words to show. The
 * backdrop alone keeps working after it is built, refitting itself at each update.
 */
#include "App/Scenes/StartScreenParts.h"

#include "App/Data/AssetAddresses.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Localize/LocalizedText.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Toggle.h"

namespace hv::start_screen {

namespace A = Constants::AAS::Addresses;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

namespace {

// The layout unit of these screens. Its ratio, 1280 / 720 or about 1.78, is also the aspect given
// to the backdrop.
constexpr engine::Vector2 kReferenceResolution = {1280, 720};
constexpr engine::Color kPanelText = engine::Color8(250, 250, 250, 255).ToColor();

// The anchors stay as MakeRect leaves them. An anchored position is measured from the anchors, so
// a caller that changes them must set the position again, as MakeSettingsMenu does.
engine::SceneObject* Placed(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                            engine::Vector2 size) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  return o;
}

// Keeps its rectangle centred over its parent's, as small as covers it at the
// picture's aspect: the backdrop fills a portrait screen as it fills a landscape one.
class CoverParent : public engine::Behaviour {
 public:
  HV_CLONEABLE(CoverParent)
  void SetAspect(float aspect) { aspect_ = aspect; }

 protected:
  void OnStart() override { Fit(); }
  // Repeated at each update, so the picture follows a screen that is turned or resized.
  void OnUpdate() override { Fit(); }

 private:
  void Fit() {
    auto* rect = engine::RectTransform::Of(&object());
    auto* parent = rect ? rect->parentRect() : nullptr;
    if (parent == nullptr) return;
    const engine::Vector2 area = parent->size();
    // A parent without an area has no ratio, and a zero height would be divided by. The size is
    // left alone and the next update tries again.
    if (area.x <= 0 || area.y <= 0) return;
    // The wider of the two shapes decides. A parent of 2000 x 900 (2.22) is wider than 16:9, so
    // the width is kept and the height becomes 1125. One of 720 x 1280 (0.56) is narrower, so the
    // height is kept and the width becomes about 2276.
    const engine::Vector2 size =
        area.x / area.y > aspect_ ? engine::Vector2{area.x, area.x / aspect_} : engine::Vector2{area.y * aspect_, area.y};
    // Writes only a changed size, so a still screen does not set its rectangle anew at each
    // update.
    if (size != rect->sizeDelta()) rect->SetSizeDelta(size);
  }

  float aspect_ = 16.f / 9.f;
};

}  // namespace

engine::SceneObject* MakeBackdrop(engine::SceneObject* canvas) {
  auto* backdrop = MakeRect("Backdrop", canvas);
  // The first sibling is drawn behind the others, so the backdrop may be made after other parts of
  // the canvas.
  backdrop->transform().SetSiblingIndex(0);
  // With both anchors on one point, the size delta that CoverParent sets is the full size. With
  // stretched anchors it would be added to the parent's.
  Rect(backdrop).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto* image = backdrop->AddComponent<engine::Image>();
  // The picture covers the whole screen and must not catch taps.
  image->SetRaycastTarget(false);
  auto* sprite = backdrop->AddComponent<AddressedSprite>();
  sprite->SetAddress(std::string(A::HVCoreViewSpritesAutoRegisteredUIHudTitleBackdropPng));
  // The sky of the scene's camera shows until the picture comes.
  sprite->SetHiddenUntilLoaded(true);
  backdrop->AddComponent<CoverParent>()->SetAspect(kReferenceResolution.x / kReferenceResolution.y);
  return backdrop;
}

engine::SceneObject* MakeCanvas(const std::string& name, engine::SceneObject* parent) {
  auto* canvas = MakeRect(name, parent);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasRaycaster>();
  // As the HUD: laid out for 1280 x 720 and scaled between the screen's two sides, so
  // that portrait and landscape screens both keep every part on screen.
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kReferenceResolution, 0.5f);
  return canvas;
}

// Mind the order: size comes before position here, the other way round from Placed and the text
// and button makers.
engine::SceneObject* MakePanel(engine::SceneObject* parent, const std::string& name, engine::Vector2 size,
                               engine::Vector2 position) {
  auto* panel = Placed(parent, name, position, size);
  auto* image = panel->AddComponent<engine::Image>();
  // On the button's frame, the nearly opaque one: the backdrop's picture must not show
  // through the texts.
  image->SetColor({0.1f, 0.12f, 0.18f, 1.f});
  button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  return panel;
}

engine::Label* MakeText(engine::SceneObject* parent, const std::string& name, const std::string& key,
                        engine::Vector2 position, engine::Vector2 size, float fontSize) {
  auto* o = Placed(parent, name, position, size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetFontSize(fontSize);
  label->SetColor(kPanelText);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  // A label also lies on top of buttons and check box rows; as a target it would take the tap
  // meant for them.
  label->SetRaycastTarget(false);
  auto* text = o->AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  text->SetKey(key);
  return label;
}

engine::Button* MakeTextButton(engine::SceneObject* parent, const std::string& name, const std::string& key,
                               engine::Vector2 position, engine::Vector2 size) {
  auto* o = Placed(parent, name, position, size);
  // The image is added before Dress, which then finds it and adds the frame without touching this
  // colour.
  o->AddComponent<engine::Image>()->SetColor(dialog_templates::kButtonColor);
  auto* button = o->AddComponent<engine::Button>();
  Dress(button, key, size);
  return button;
}

// Also fits a button built elsewhere, such as the quit button: it resizes it and adds an image if
// there is none. Call it once per button, as each call adds another "Text" child. The caption's
// font is 0.4 of the height, so a button 72 high gets 28.8.
void Dress(engine::Button* button, const std::string& key, engine::Vector2 size) {
  auto* o = &button->object();
  Rect(o).SetSizeDelta(size);
  auto* image = o->GetComponent<engine::Image>();
  if (image == nullptr) image = o->AddComponent<engine::Image>();
  button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  MakeText(o, "Text", key, {0, 0}, size, size.y * 0.4f);
}

// For a caption that changes at run time: the label has no LocalizedText and is returned, so that
// the caller writes its text.
std::pair<engine::Button*, engine::Label*> MakeValueButton(engine::SceneObject* parent, const std::string& name,
                                                           engine::Vector2 position, engine::Vector2 size) {
  auto* o = Placed(parent, name, position, size);
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(dialog_templates::kButtonColor);
  button_art::SetFrame(*image, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  auto* button = o->AddComponent<engine::Button>();
  auto* label = Placed(o, "Text", {0, 0}, size)->AddComponent<engine::Label>();
  label->SetFontSize(size.y * 0.4f);
  label->SetColor(kPanelText);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  return {button, label};
}

engine::Button* MakeIconButton(engine::SceneObject* parent, const std::string& name, std::string_view iconAddress,
                               engine::Vector2 position, float side) {
  auto* o = Placed(parent, name, position, {side, side});
  o->AddComponent<engine::Image>()->SetColor(dialog_templates::kButtonColor);
  auto* button = o->AddComponent<engine::Button>();
  button_art::Decorate(button, iconAddress, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  return button;
}

SettingsMenu MakeSettingsMenu(engine::SceneObject* buttonParent, engine::SceneObject* canvas, engine::Vector2 windowSize) {
  SettingsMenu menu;
  menu.button = MakeIconButton(buttonParent, "SettingsButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconSettingsPng, {0, 0});
  // Both anchors go to the parent's top right corner, which puts the button's centre 64 in from
  // the top and the right on a screen of any shape.
  Rect(&menu.button->object()).SetAnchors({1, 1}, {1, 1});
  Rect(&menu.button->object()).SetAnchoredPosition({-64, -64});
  menu.window = MakePanel(canvas, "MenuWindow", windowSize);
  Rect(menu.window).SetAnchors({1, 1}, {1, 1});
  // Half the window's size is added because the position is that of its centre. A window of 340 x
  // 140 lands at {-190, -190}: its right edge is 20 from the canvas's side and its top 120 below
  // the upper edge, under the button.
  Rect(menu.window).SetAnchoredPosition({-20 - windowSize.x / 2, -120 - windowSize.y / 2});
  // Added first, so that it is already on the object when EasyFadeUIView is attached.
  menu.window->AddComponent<engine::CanvasGroup>();
  menu.fade = menu.window->AddComponent<EasyFadeUIView>();
  // The window starts hidden, which agrees with SignUpView's flag starting at false; otherwise the
  // first press would fade in a menu that is already open.
  menu.fade->SetInitDisplay(false);
  return menu;
}

engine::Toggle* MakeCheckBox(engine::SceneObject* parent, const std::string& name, const std::string& key,
                             engine::Vector2 position, float width) {
  constexpr float kBox = 48;
  auto* row = Placed(parent, name, position, {width, kBox + 8});
  // The whole row takes the tap, as a check box's caption does.
  row->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  auto* toggle = row->AddComponent<engine::Toggle>();
  // For a width of 460 the centre is at -230 + 24 + 4 = -202, so the box runs from -226 to -178, 4
  // in from the row's left edge.
  auto* box = Placed(row, "Box", {-width / 2 + kBox / 2 + 4, 0}, {kBox, kBox});
  auto* boxImage = box->AddComponent<engine::Image>();
  boxImage->SetColor(dialog_templates::kBodyColor);
  // The box and its mark let taps through to the row, which carries the toggle.
  boxImage->SetRaycastTarget(false);
  auto* check = Placed(box, "Check", {0, 0}, {kBox - 16, kBox - 16});
  auto* checkImage = check->AddComponent<engine::Image>();
  checkImage->SetColor(dialog_templates::kButtonColor);
  checkImage->SetRaycastTarget(false);
  // The toggle shows and hides the mark alone; the box stays visible when unticked.
  toggle->SetGraphic(checkImage);
  toggle->SetIsOnWithoutNotify(false);
  // For a width of 460 the caption is 388 wide around 32, from -162 to 226: 16 after the box and 4
  // before the row's right edge.
  auto* caption = MakeText(row, "Text", key, {kBox / 2 + 8, 0}, {width - kBox - 24, kBox + 8}, 24);
  // Replaces the centring from MakeText, so that the caption starts next to the box whatever its
  // length.
  caption->SetAlignment(engine::Alignment::MiddleLeft);
  return toggle;
}

}  // namespace hv::start_screen
