#pragma once
// DialogTemplates: dialog templates built in code, the shape every dialog of the app
// has: a root with its own canvas, a full-screen touch-proof area and a 600 x 400 body.
// The touch-proof area draws nothing (the scene stays visible around the dialog) but
// takes every tap outside the body; the body is light, its texts dark and its
// buttons coloured, so a dialog reads on any background. The app registers its
// built-in dialogs with these; tests build theirs the same way.
//
//   registry.RegisterTemplate("Dialogs/MessageDialog", [](engine::SceneObject* parent) {
//     return hv::dialog_templates::BuildDialog<hv::MessageDialog>(parent, "MessageDialog",
//                                                                 hv::dialog_templates::WireMessage<hv::MessageDialog>);
//   });
//
// Main thread only.

#include "Base/TemplateLifetimeScope.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/ButtonTapSound.h"
#include "View/UI/DialogCanvasScale.h"
#include "View/UI/InvisibleRaycastTarget.h"

#include "engine/Math/Color.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <string>

namespace hv::dialog_templates {

inline constexpr engine::Color kBodyColor = engine::Color8(245, 245, 245, 255).ToColor();
inline constexpr engine::Color kTextColor = engine::Color8(40, 40, 40, 255).ToColor();
inline constexpr engine::Color kButtonColor = engine::Color8(66, 133, 214, 255).ToColor();

inline engine::RectTransform& Rect(engine::SceneObject* o) { return *engine::RectTransform::Of(o); }

inline engine::SceneObject* MakeRect(const std::string& name, engine::SceneObject* parent) {
  return engine::SceneObject::Create<engine::RectTransform>(name, parent);
}

inline void Stretch(engine::SceneObject* o) {
  Rect(o).SetAnchors({0, 0}, {1, 1});
  Rect(o).SetSizeDelta({0, 0});
}

// Pins `o` to a corner or edge of its parent (anchor and pivot alike) at an offset.
inline void Pin(engine::SceneObject* o, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {0, 0}) {
  Rect(o).SetAnchors(anchor, anchor);
  Rect(o).SetPivot(anchor);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(offset);
}

// A coloured 200 x 80 button that plays the tap sound at each click (once: a view that
// gives the tap feedback too adds no second sound); captioned, it takes the UI art's
// rounded frame when it starts.
inline engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({200, 80});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>()->SetColor(kButtonColor);
  auto* button = o->AddComponent<engine::Button>();
  o->AddComponent<ButtonTapSound>();
  o->AddComponent<FrameWhenCaptioned>();
  return button;
}

// The close square pinned to the top right corner of `body`, inset so that it lies wholly
// on the body whatever the body's size (a 200 x 80 button placed by its centre hangs off
// the edge of a small body).
inline engine::Button* MakeCloseButton(engine::SceneObject& body, float side = 80, float inset = 10) {
  auto* close = MakeButton("CloseButton", &body, {0, 0});
  auto& rect = Rect(&close->object());
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({1, 1});
  rect.SetSizeDelta({side, side});
  rect.SetAnchoredPosition({-inset, -inset});
  return close;
}

// The caret of a text field, in its clipped text area, dark as the typed text: it shows
// where typing goes, and the field keeps it and the line's end inside `textArea`.
inline engine::Image* AttachCaret(engine::InputField& field, engine::SceneObject* textArea) {
  auto* caretObject = MakeRect("Caret", textArea);
  Rect(caretObject).SetSizeDelta({3, 40});
  auto* caret = caretObject->AddComponent<engine::Image>();
  caret->SetColor(kTextColor);
  caret->SetRaycastTarget(false);
  field.SetCaret(caret);
  field.SetTextViewport(&Rect(textArea));
  return caret;
}

// The "UI" root of a scene, under which the dialog service opens the scene's dialogs;
// on a screen smaller than the dialogs' 1280x720 they shrink with it.
inline engine::SceneObject* BuildUIRoot() {
  auto* ui = engine::SceneObject::Create("UI");
  auto* canvas = MakeRect("Canvas", ui);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<DialogCanvasScale>();
  canvas->AddComponent<engine::CanvasRaycaster>();
  return ui;
}

// A template root named after the class, built inactive and woken once its parts are set.
template <class T>
engine::SceneObject* BuildDialog(engine::SceneObject* parent, const std::string& name,
                                 const std::function<void(T&, engine::SceneObject& body)>& configure = {}) {
  auto* root = MakeRect(name, parent);
  root->SetActive(false);
  Stretch(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasRaycaster>();
  auto* proof = MakeRect("TouchProof", root);
  Stretch(proof);
  proof->AddComponent<InvisibleRaycastTarget>();
  auto* proofButton = proof->AddComponent<engine::Button>();
  auto* body = MakeRect("Body", root);
  Rect(body).SetSizeDelta({600, 400});
  body->AddComponent<engine::Image>()->SetColor(kBodyColor);
  auto* dialog = root->AddComponent<T>();
  dialog->SetCanvas(canvas);
  dialog->SetTouchProof(proofButton);
  dialog->SetBody(body);
  if (configure) configure(*dialog, *body);
  // Before it wakes, so that OnCreate and OnEnable find what Construct hands in.
  TemplateLifetimeScope::Inject(*root);
  root->SetActive(true);
  return root;
}

template <class T>
inline void WireMessage(T& dialog, engine::SceneObject& body) {
  auto text = [&body](const std::string& name, engine::Vector2 position, engine::Vector2 size, float fontSize) {
    auto* o = MakeRect(name, &body);
    Rect(o).SetAnchoredPosition(position);
    Rect(o).SetSizeDelta(size);
    auto* label = o->AddComponent<engine::Label>();
    label->SetColor(kTextColor);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
  };
  // Left of the close button in the top right corner.
  auto* title = text("Title", {-50, 140}, {380, 60}, 36);
  auto* message = text("Message", {0, 20}, {560, 160}, 28);
  dialog.SetTitleText(title);
  dialog.SetMessageText(message);
  dialog.SetOkButton(MakeButton("OkButton", &body, {150, -120}));
  dialog.SetCloseButton(MakeCloseButton(body));
}

}  // namespace hv::dialog_templates
