/*
 * Assembles the photo mode of an area scene and wires its parts together. AddScreenShot creates
 * the long-lived parts under the scene root and the HUD: the free camera, the drone with its two
 * views, the depth of field and the button that opens the mode. It hands them to a
 * ScreenshotPresenter on the HUD, along with two builder functions for the mode's overlay and the
 * result card, which are therefore not built until they are called. The cameras start disabled and
 * outrank each other by priority, so whichever is enabled with the highest number takes the view.
 */
#include "App/Scenes/Area/AreaScreenShot.h"

#include "Core/UI/Hud/InGameUIController.h"
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"
#include "Core/Players/Input/InputAxes.h"
#include "Core/World/Stage/StageImporter.h"
#include "Core/Players/Input/InputButton.h"
#include "Core/Players/Camera/ViewpointInputHandler.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"
#include "Core/UI/ScreenShot/ScreenShotModeView.h"
#include "Core/UI/ScreenShot/ScreenShotResultView.h"
#include "Core/Services/Widgets/InstanceView.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/SortingOrders.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Layers.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Toggle.h"

#include "Core/Records/Extensions/SceneObjectExtensions.h"

namespace hv {

namespace {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Pin;
using dialog_templates::Rect;
using dialog_templates::Stretch;

// Over the HUD and the games' canvases but in the default layer, under every dialog:
// the album and the share dialog it opens lie above the mode's buttons.
constexpr int OverlaySortingOrder = sorting_order::kPhotoMode;

// A label that fills its parent. The text goes in as a localization key, plain words such as "Up"
// included. It takes no raycasts, so a press on the words reaches the button behind them.
engine::Label* Caption(engine::SceneObject* parent, const std::string& text, float size = 24) {
  auto* o = MakeRect("Text", parent);
  Stretch(o);
  auto* label = o->AddComponent<engine::Label>();
  label->SetFontSize(size);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  label->object().AddComponent<LocalizedText>()->SetKey(text);
  return label;
}

// The offset runs from the anchor, so it is negative at the right and top edges: anchor {1, 0.5}
// with offset {-40, 0} puts a button 40 units in from the middle of the right edge.
engine::Button* CaptionedButton(const char* name, engine::SceneObject* parent, engine::Vector2 anchor,
                                engine::Vector2 size, engine::Vector2 offset, const std::string& text) {
  auto* button = MakeButton(name, parent, {0, 0});
  Pin(&button->object(), anchor, size, offset);
  Caption(&button->object(), text);
  return button;
}

// The raycaster is what lets the buttons on this canvas receive presses; the order decides which
// canvas lies on top.
engine::Canvas* MakeOverlayCanvas(engine::SceneObject* o, int order) {
  Stretch(o);
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(order);
  o->AddComponent<engine::CanvasRaycaster>();
  return canvas;
}

// Reaches only the children that exist at the time of the call, so it has to come after the whole
// tree is built. A project without a "UI" layer gives a negative index, and the objects keep the
// layer they have.
void OnUILayer(engine::SceneObject* o) {
  const int uiLayer = engine::Layers::NameToLayer("UI");
  if (uiLayer >= 0) SceneObjectExtensions::SetLayerAllChildren(*o, uiLayer);
}

// The touch panel: a stick that flies the camera (holding it counts as moving) and
// buttons that raise and lower it.
MobileInputView* BuildTouchControls(engine::SceneObject* panel) {
  auto* base = MakeRect("MovementJoystick", panel);
  Pin(base, {0, 0}, {200, 200}, {0, 0});
  base->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.25f});
  auto* knob = MakeRect("MovementKnob", base);
  Pin(knob, {0.5f, 0.5f}, {200, 200});
  Rect(knob).SetPivot({0.5f, 0.5f});
  auto* knobImage = knob->AddComponent<engine::Image>();
  // Nearly invisible, yet still there to catch touches over the whole 200 x 200 pad. The dot below
  // is the part the user sees, and it lets touches through to this image.
  knobImage->SetColor({1, 1, 1, 0.01f});
  auto* dot = MakeRect("Dot", knob);
  Pin(dot, {0.5f, 0.5f}, {80, 80});
  Rect(dot).SetPivot({0.5f, 0.5f});
  auto* dotImage = dot->AddComponent<engine::Image>();
  dotImage->SetColor({1, 1, 1, 0.6f});
  dotImage->SetRaycastTarget(false);
  auto* stick = knob->AddComponent<InputAxes>();
  stick->SetActionName("Movement");
  // With a travel of 60, the edge of the 80-wide dot gets to 60 + 40 = 100 from the centre, which
  // is just the edge of the pad.
  stick->boundsRadius = 60;
  // Shares the knob with the stick, so a single touch feeds both actions: the direction from one,
  // the plain fact of being held from the other.
  auto* held = knob->AddComponent<InputButton>();
  held->SetActionName("MovementJoystickSupporter");
  auto* view = panel->AddComponent<MobileInputView>();
  // The view knows its controls through these two lists; a new control has to be added to one of
  // them as well as to the panel.
  view->InputAxes.push_back(stick);
  view->InputButtons.push_back(held);
  struct Dolly {
    const char* name;
    const char* action;
    const char* text;
    float y;
  };
  // The buttons stand at x = 215, 15 units clear of the 200-wide pad. They are 70 high and 90
  // apart (20 and 110), which leaves a gap of 20 between them.
  for (const Dolly& d : {Dolly{"CameraDollyUpButton", "CameraDollyUp", "Up", 110},
                         Dolly{"CameraDollyDownButton", "CameraDollyDown", "Down", 20}}) {
    auto* o = MakeRect(d.name, panel);
    Pin(o, {0, 0}, {80, 70}, {215, d.y});
    o->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.35f});
    auto* button = o->AddComponent<InputButton>();
    button->SetActionName(d.action);
    Caption(o, d.text, 22);
    view->InputButtons.push_back(button);
  }
  return view;
}

// The overlay, made anew for every entry into the mode.
ScreenShotModeView* BuildModeView() {
  // Created without a parent, so the overlay is a tree of its own and does not scale or hide with
  // the HUD.
  auto* root = MakeRect("ScreenShotModeView", nullptr);
  // Stays inactive until all parts are set at the end, so a component that starts on activation
  // finds its references in place.
  root->SetActive(false);
  engine::Canvas* canvas = MakeOverlayCanvas(root, OverlaySortingOrder);
  // Scaled as the HUD is: its corner buttons keep their share of any screen, and so keep
  // clear of the album's body, which the dialogs' canvas shrinks the same way.
  root->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);

  // The 16:9 frame: strips across the band, bars above and below it.
  auto* frame = MakeRect("Pillarbox", root);
  Stretch(frame);
  std::vector<engine::Image*> strips, bars;
  // Upright lines at the thirds: both anchors share one x and span the full height, so a line
  // keeps its place when the frame changes size and is 2 units wide.
  for (float x : {1.f / 3.f, 2.f / 3.f}) {
    auto* line = MakeRect("GridLine", frame);
    Rect(line).SetAnchors({x, 0}, {x, 1});
    Rect(line).SetSizeDelta({2, 0});
    auto* image = line->AddComponent<engine::Image>();
    image->SetColor({1, 1, 1, 0.5f});
    image->SetRaycastTarget(false);
    strips.push_back(image);
  }
  // The same for the level lines. They go into their own list because the Pillarbox takes the two
  // directions separately.
  for (float y : {1.f / 3.f, 2.f / 3.f}) {
    auto* line = MakeRect("GridLine", frame);
    Rect(line).SetAnchors({0, y}, {1, y});
    Rect(line).SetSizeDelta({0, 2});
    auto* image = line->AddComponent<engine::Image>();
    image->SetColor({1, 1, 1, 0.5f});
    image->SetRaycastTarget(false);
    bars.push_back(image);
  }
  auto* pillarbox = frame->AddComponent<Pillarbox>();
  pillarbox->SetParts(canvas, strips, bars);

  // What the interface hider covers: everything but the close button.
  auto* hideable = MakeRect("Controls", root);
  Stretch(hideable);
  auto* shutter = CaptionedButton("ShutterButton", hideable, {1, 0.5f}, {140, 140}, {-40, 0}, "SCREENSHOT_SHOOT");
  auto* settings =
      CaptionedButton("ScreenShotSettingsButton", hideable, {1, 1}, {160, 70}, {-40, -40}, "SCREENSHOT_OPTIONS");
  auto* cameraRoll = CaptionedButton("CameraRollButton", hideable, {1, 0}, {160, 70}, {-40, 40}, "SCREENSHOT_ALBUM");
  auto* zoomObject = MakeRect("ZoomRatio", hideable);
  Pin(zoomObject, {0.5f, 1}, {200, 60}, {0, -40});
  auto* zoomLabel = zoomObject->AddComponent<engine::Label>();
  zoomLabel->SetFontSize(34);
  zoomLabel->SetAlignment(engine::Alignment::MiddleCenter);
  auto* zoom = zoomObject->AddComponent<ZoomRatioView>();
  zoom->SetText(zoomLabel);
  auto* sliderObject = MakeRect("FocalLengthSlider", hideable);
  Pin(sliderObject, {0.5f, 0}, {500, 40}, {0, 40});
  sliderObject->AddComponent<engine::Image>()->SetColor({0.2f, 0.2f, 0.2f, 0.7f});
  auto* slider = sliderObject->AddComponent<engine::Slider>();
  // The slider works in a plain 0 to 1 range; nothing here ties it to a focal length, so that
  // mapping belongs to its user.
  slider->SetRange(0.f, 1.f);
  auto* fill = MakeRect("Fill", sliderObject);
  // Lets presses on the filled part through to the slider's own image.
  fill->AddComponent<engine::Image>()->SetRaycastTarget(false);
  slider->SetFillRect(&Rect(fill));
  auto* touch = MakeRect("MobileView", hideable);
  // The touch controls need 215 + 80 = 295 of these 300 units in width, so a wider pad or button
  // needs a wider panel.
  Pin(touch, {0, 0}, {300, 300}, {40, 40});
  auto* mobileInput = BuildTouchControls(touch);

  // The close button stays: it is how the mode ends with the interface hidden.
  auto* close = CaptionedButton("ScreenShotCloseButton", root, {0, 1}, {160, 70}, {40, -40}, "COMMON_CLOSE");

  // The option list over a tap catcher that closes it.
  auto* proof = MakeRect("OptionTouchProof", root);
  Stretch(proof);
  proof->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.01f});
  auto* proofButton = proof->AddComponent<engine::Button>();
  auto* list = MakeRect("OptionList", root);
  Pin(list, {1, 1}, {420, 380}, {-40, -120});
  list->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.85f});
  auto* options = list->AddComponent<OptionListView>();
  options->SetTouchProof(proofButton);
  struct Row {
    const char* name;
    const char* text;
    OptionListView::Option option;
  };
  const Row rows[] = {{"NameTagToggle", "Name plates", OptionListView::Option::NameTagEnabled},
                      {"LookAtCameraToggle", "Look at camera", OptionListView::Option::LookAtTheCameraEnabled},
                      {"CameraFocusToggle", "Camera focus", OptionListView::Option::CameraFocus},
                      {"GridToggle", "Grid", OptionListView::Option::Grid},
                      {"UIInvisibleToggle", "Hide interface", OptionListView::Option::UIInvisible}};
  // Rows are 60 high and 70 apart, starting 20 below the top: -20, -90, -160, -230, -300. The
  // fifth ends at 360 of the list's 380 units, so a sixth row needs a taller list.
  float y = -20;
  for (const Row& row : rows) {
    auto* o = MakeRect(row.name, list);
    Pin(o, {0.5f, 1}, {380, 60}, {0, y});
    y -= 70;
    auto* background = o->AddComponent<engine::Image>();
    background->SetColor({0.3f, 0.3f, 0.3f, 1});
    auto* toggle = o->AddComponent<engine::Toggle>();
    // The toggle has two graphics: this one is tinted as the button's state changes and catches
    // the press, while the check mark set below shows whether it is on.
    toggle->SetTargetGraphic(background);
    auto* check = MakeRect("Check", o);
    Pin(check, {0, 0.5f}, {40, 40}, {10, 0});
    auto* checkImage = check->AddComponent<engine::Image>();
    checkImage->SetColor({0.3f, 0.8f, 1, 1});
    checkImage->SetRaycastTarget(false);
    toggle->SetGraphic(checkImage);
    auto* text = Caption(o, row.text);
    text->SetColor({0.1f, 0.1f, 0.1f, 1});  // the toggle tints its background light
    // The check mark covers 10 to 50 from the left, so the text starts at 60 to stay clear of it.
    Rect(&text->object()).SetOffsetMin({60, 0});
    options->AddOption(row.option, toggle);
  }

  // The focus marker, moved to where a focus target was found.
  auto* markerArea = MakeRect("FocusArea", root);
  Stretch(markerArea);
  auto* marker = MakeRect("FocusMarker", markerArea);
  Pin(marker, {0.5f, 0.5f}, {80, 80});
  // Centred, so that moving the marker to a point puts its middle there and not a corner.
  Rect(marker).SetPivot({0.5f, 0.5f});
  auto* markerImage = marker->AddComponent<engine::Image>();
  markerImage->SetColor({1, 1, 0.3f, 0.6f});
  markerImage->SetRaycastTarget(false);
  auto* focus = markerArea->AddComponent<FocusPoint>();
  focus->SetParts(canvas, markerImage);

  auto* hider = root->AddComponent<UIVisibleController>();
  std::vector<engine::Image*> images;
  // Collected once, after all controls exist, and with inactive ones included (the true). An image
  // added under the controls after this line would be missing from the hider's list.
  for (engine::Image* image : hideable->GetComponentsInChildren<engine::Image>(true)) images.push_back(image);
  hider->SetParts(images, {hideable});

  auto* view = root->AddComponent<ScreenShotModeView>();
  // Designated initializers have to follow the order in which the struct declares its fields, so a
  // new part goes in at its declared place.
  view->SetParts({.closeButton = close,
                  .shutterButton = shutter,
                  .settingsButton = settings,
                  .cameraRollButton = cameraRoll,
                  .mobileView = touch,
                  .mobileInputView = mobileInput,
                  .optionListView = options,
                  .focusPoint = focus,
                  .focalLengthSlider = slider,
                  .pillarbox = pillarbox,
                  .uiVisibleController = hider,
                  .zoomRatioView = zoom});
  // Comes last so that every child made above gets the layer, and before activation.
  OnUILayer(root);
  root->SetActive(true);
  return view;
}

// One result card at the bottom left, above the mode overlay.
ScreenShotResultView* BuildResultView() {
  // Built like the overlay: a tree of its own, inactive until the parts are set. It has its own
  // canvas, so a card can be shown independently of the mode's overlay.
  auto* root = MakeRect("ScreenShotResultView", nullptr);
  root->SetActive(false);
  engine::Canvas* canvas = MakeOverlayCanvas(root, sorting_order::kPhotoCard);
  auto* body = MakeRect("Body", root);
  Pin(body, {0, 0}, {384, 216}, {40, 40});
  body->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
  // Square: the thumbnail's fit narrows the frame along the picture's short side, so
  // the 16:9 picture comes out 372 x 209 inside the 384 x 216 card.
  auto* picture = MakeRect("Thumbnail", body);
  Pin(picture, {0.5f, 0.5f}, {372, 372});
  Rect(picture).SetPivot({0.5f, 0.5f});
  auto* raw = picture->AddComponent<engine::RawImage>();
  raw->SetRaycastTarget(false);
  auto* thumbnail = picture->AddComponent<ThumbnailView>();
  thumbnail->SetRawImage(raw);
  auto* spinnerObject = MakeRect("Loading", body);
  Pin(spinnerObject, {0.5f, 0.5f}, {64, 64});
  auto* spinnerImage = spinnerObject->AddComponent<engine::Image>();
  spinnerImage->SetColor({1, 1, 1, 0.8f});
  spinnerImage->SetRaycastTarget(false);
  auto* loading = spinnerObject->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinnerObject->transform());
  // Covers the whole card and is made after the picture and spinner, so a press anywhere on the
  // card counts. Its image is fully transparent and only serves as the press target.
  auto* buttonObject = MakeRect("ScreenShotResultButton", body);
  Stretch(buttonObject);
  buttonObject->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  auto* button = buttonObject->AddComponent<engine::Button>();
  auto* message = MakeRect("Message", body);
  // Hangs from the card's top left corner and is moved up by 100. Being 90 high, it leaves a gap
  // of 10 above the card. As a child of the body it moves along with it.
  Pin(message, {0, 1}, {600, 90}, {0, 100});
  message->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.75f});
  auto* group = message->AddComponent<engine::CanvasGroup>();
  // The message's dark background would otherwise take presses meant for whatever lies behind it,
  // since it stretches beyond the card.
  group->SetBlocksRaycasts(false);
  auto* text = Caption(message, "", 24);
  auto* card = root->AddComponent<ScreenShotResultView>();
  card->SetParts({.canvas = canvas,
                  .body = &Rect(body),
                  .thumbnailView = thumbnail,
                  .loadingImage = loading,
                  .button = button,
                  .messageCanvasGroup = group,
                  .messageText = text});
  OnUILayer(root);
  root->SetActive(true);
  return card;
}

}  // namespace

// Call it once the HUD has its InGameUIController and PlayerStatusUIEventHandler and the main
// camera its Camera component, as these are looked up here and not again. The root, HUD and main
// camera must not be null; the viewpoint input may be, and then counts as no movement.
void AddScreenShot(engine::SceneObject* root, engine::SceneObject* hud, engine::SceneObject* mainCamera,
                   ViewpointInputHandler* viewpointInput) {
  // The free camera: off until the mode opens, then live over the orbit rig.
  auto* cameraObject = engine::SceneObject::Create("ScreenshotCamera", root);
  cameraObject->SetActive(false);
  auto* rigCamera = cameraObject->AddComponent<engine::RigCamera>();
  // The rig cameras rank 100 for the free camera, 110 for the drone and 120 for the shortcuts.
  // Keep the order when changing one: a shortcut has to win over the drone that is still enabled
  // beneath it.
  rigCamera->SetPriority(100);
  auto* free = cameraObject->AddComponent<ScreenshotCameraTransformController>();
  // The lambdas below outlive this call, so they hold a Ref: once the handler is destroyed they
  // return a zero vector instead of reading freed memory.
  engine::Ref<ViewpointInputHandler> viewpoint(viewpointInput);
  free->SetParts(&mainCamera->transform(), rigCamera, [viewpoint] {
    return viewpoint ? viewpoint->InputAxis() : engine::Vector2{};
  });
  auto* zoom = cameraObject->AddComponent<ScreenshotCameraZoomController>();
  zoom->SetRigCamera(rigCamera);
  // Disabled one by one because the object itself is activated further down. Without this, the
  // free camera would take the view as soon as the scene starts.
  rigCamera->SetEnabled(false);
  free->SetEnabled(false);
  zoom->SetEnabled(false);
  // It flies as a body of the physics world: walls stop it. No gravity, no turning by
  // hits (the viewpoint drag turns it), swept so it cannot slip through thin walls.
  auto* freeBody = cameraObject->AddComponent<engine::RigidBody>();
  freeBody->SetUseGravity(false);
  freeBody->SetDrag(0);
  freeBody->SetConstraints(engine::RigidBodyConstraints::FreezeRotation);
  freeBody->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  auto* freeCollider = cameraObject->AddComponent<engine::SphereCollider>();
  freeCollider->SetRadius(0.2f);
  free->SetBody(freeBody, freeCollider);
  // The focus camera's rays start inside it; they pass it by its layer too.
  if (const int ignore = engine::Layers::NameToLayer("Ignore Raycast"); ignore >= 0) cameraObject->SetLayer(ignore);
  cameraObject->SetActive(true);

  // Uses the HUD's "BasePanel" when it has one, so the button shows and hides with that panel, and
  // falls back to the HUD itself.
  auto* panel = hud->transform().Find("BasePanel") ? &hud->transform().Find("BasePanel")->object() : hud;
  // The top row, left of the menu button.
  auto* button = CaptionedButton("ScreenShotButton", panel, {1, 1}, {88, 88}, {-116, -20}, "SCREENSHOT_PHOTO");
  OnUILayer(&button->object());

  // The drone: a body that flies, the view that follows it, and the view that shows
  // the world's shortcut cameras; off until Left Shift and Tab.
  auto* droneObject = engine::SceneObject::Create("DroneCamera", root);
  droneObject->SetActive(false);
  // The body is a sibling of the controller's object, not a child, so it can fly about while the
  // controller's own transform stays put.
  auto* body = engine::SceneObject::Create("DroneBody", root);
  auto* droneView = engine::SceneObject::Create("DroneView", root)->AddComponent<engine::RigCamera>();
  droneView->SetPriority(110);
  droneView->SetFollow(&body->transform());
  // No offset: the view sits exactly at the body, which makes it a first-person view from the
  // drone.
  droneView->followOffset = {0, 0, 0};
  // Both dampings start at the controller's own constant, so the value is kept in one place.
  droneView->positionDamping = WebGLScreenShotCameraController::LiveDamping;
  droneView->rotationDamping = WebGLScreenShotCameraController::LiveDamping;
  droneView->SetEnabled(false);
  auto* shortcutView = engine::SceneObject::Create("ShortcutView", root)->AddComponent<engine::RigCamera>();
  shortcutView->SetPriority(120);
  shortcutView->SetEnabled(false);
  auto* drone = droneObject->AddComponent<WebGLScreenShotCameraController>();
  // Held as a Ref for the same reason as the viewpoint: the lambda may be called when the scene
  // root is already gone.
  engine::Ref<engine::SceneObject> rootRef(root);
  drone->SetParts({.targetCamera = &mainCamera->transform(),
                   .droneBody = &body->transform(),
                   .screenShotCamera = droneView,
                   .shortcutView = shortcutView,
                   .viewpointAxis = [viewpoint] { return viewpoint ? viewpoint->InputAxis() : engine::Vector2{}; },
                   .shortcutCameras = [rootRef]() -> const std::map<engine::Key, engine::Ref<ShortcutCamera>>* {
                     // Looked up on every call rather than once, so it does not matter whether the
                     // importer exists yet at this point; inactive objects are searched too. With
                     // no importer the result is null, which the caller has to expect.
                     StageImporter* stage = rootRef ? rootRef->GetComponentInChildren<StageImporter>(true) : nullptr;
                     // Points into the importer's own map, not to a copy, so it is valid only as
                     // long as the importer is and should be used at once.
                     return stage ? &stage->VirtualCameraDic() : nullptr;
                   }});
  // The object goes active on the next line, but the controller stays off until something enables
  // it.
  drone->SetEnabled(false);
  droneObject->SetActive(true);

  // The depth of field lives with the scene; the option switches it.
  auto* focus = root->AddComponent<CameraFocus>();
  focus->SetMainCamera(mainCamera->GetComponent<engine::Camera>());

  // Lives on the HUD, so it ends with it. It is added after all the parts above, which it receives
  // in one go.
  auto* presenter = hud->AddComponent<ScreenshotPresenter>();
  presenter->SetParts({.inGameUIController = hud->GetComponent<InGameUIController>(),
                       .screenShotCameraController = free,
                       .screenShotCameraZoomController = zoom,
                       .playerStatusUIEventHandler = hud->GetComponent<PlayerStatusUIEventHandler>(),
                       .cameraFocus = focus,
                       .droneCamera = drone,
                       .modeView = BuildModeView,
                       .resultView = BuildResultView});
  engine::Ref<ScreenshotPresenter> ref(presenter);
  // The listener is tied to the presenter's lifetime through AddTo, and the Ref check covers a
  // click that arrives when the presenter is already gone.
  button->onClick
      .AddListener([ref] {
        if (ScreenshotPresenter* p = ref.Get()) p->OnClickedScreenShotModeButton();
      })
      .AddTo(presenter);
}

}  // namespace hv
