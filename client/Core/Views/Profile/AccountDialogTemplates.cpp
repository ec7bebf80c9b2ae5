/*
 * Builds the object trees of five account dialogs in code. A Build function passes BuildDialog the
 * dialog type, its object name and a callback; the callback fills the body with widgets and hands
 * the ones the dialog must drive to its setters. The helpers in the unnamed namespace make those
 * widgets, so their sizes and raycast settings sit in one place. No button listener is added here;
 * MailVerifyDialog, for one, wires its send button in OnStart.
 */
#include "Core/Views/Profile/AccountDialogTemplates.h"

#include "Core/Views/ApiErrorHandlerDialog.h"
#include "Core/Views/LoadingImage.h"
#include "Core/Views/Profile/MailVerifyDialog.h"
#include "Core/Views/Profile/VerifyDialog.h"
#include "Core/Views/Profile/VerifyReserveDialog.h"
#include "Core/Views/Profile/VerifyResultDialog.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv::account_dialogs {

namespace {

using namespace dialog_templates;

// The label ignores raycasts, so a press on a button's caption reaches the button beneath it.
engine::Label* MakeText(const std::string& name, engine::SceneObject* parent, const std::string& text,
                        engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({520, 60});
  Rect(o).SetAnchoredPosition(position);
  auto* label = o->AddComponent<engine::Label>();
  label->SetText(text);
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* MakeTextButton(const std::string& name, engine::SceneObject* parent, const std::string& text,
                               engine::Vector2 position) {
  auto* button = MakeButton(name, parent, position);
  // The caption is a child of the button's object, so it moves and hides with the button.
  MakeText("Label", button->owner(), text, {0, 0});
  return button;
}

// The image gives the field a visible area that raycasts can hit, while typed text and placeholder
// are separate child labels that the field must be told about.
engine::InputField* MakeField(const std::string& name, engine::SceneObject* parent, const std::string& placeholder,
                              engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({440, 60});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  field->SetPlaceholder(MakeText("Placeholder", o, placeholder, {0, 0}));
  return field;
}

LoadingImage* MakeSpinner(engine::SceneObject* parent) {
  auto* o = MakeRect("Loading", parent);
  Rect(o).SetSizeDelta({80, 80});
  o->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* spinner = o->AddComponent<LoadingImage>();
  // The spinner is given the transform of its own object, so image and LoadingImage share one
  // object.
  spinner->SetLoadingImage(&o->transform());
  return spinner;
}

// Takes the base type, so that the plain reserve dialog and MailVerifyDialog, which derives from
// it, share the message, send button and spinner.
void WireReserve(VerifyReserveDialog& dialog, engine::SceneObject& body) {
  MakeText("Message", &body, "We will e-mail you a code to confirm the address.", {0, 120});
  dialog.SetSendButton(MakeTextButton("SendButton", &body, "Send code", {0, -120}));
  dialog.SetLoadingImage(MakeSpinner(&body));
}

}  // namespace

engine::SceneObject* BuildVerifyReserveDialog(engine::SceneObject* parent) {
  return BuildDialog<VerifyReserveDialog>(parent, "VerifyReserveDialog", WireReserve);
}

engine::SceneObject* BuildMailVerifyDialog(engine::SceneObject* parent) {
  return BuildDialog<MailVerifyDialog>(parent, "MailVerifyDialog", [](MailVerifyDialog& dialog, engine::SceneObject& body) {
    WireReserve(dialog, body);
    // The field sits at y 40, in the gap WireReserve leaves between its message at 120 and its
    // button at -120.
    auto* field = MakeField("MailField", &body, "E-mail address", {0, 40});
    field->SetContentType(engine::InputField::ContentType::EmailAddress);
    dialog.SetMailInputField(field);
  });
}

engine::SceneObject* BuildVerifyDialog(engine::SceneObject* parent) {
  return BuildDialog<VerifyDialog>(parent, "VerifyDialog", [](VerifyDialog& dialog, engine::SceneObject& body) {
    MakeText("Message", &body, "Enter the code from the e-mail.", {0, 120});
    auto* field = MakeField("CodeField", &body, "Code", {0, 40});
    dialog.SetInputField(field);
    dialog.SetConfirmButton(MakeTextButton("CodeConfirmButton", &body, "Confirm", {0, -120}));
    dialog.SetLoadingImage(MakeSpinner(&body));
  });
}

engine::SceneObject* BuildVerifyResultDialog(engine::SceneObject* parent) {
  return BuildDialog<VerifyResultDialog>(parent, "VerifyResultDialog",
                                         [](VerifyResultDialog& dialog, engine::SceneObject& body) {
                                           // Both verdict texts occupy the same place, so one of
                                           // them has to be hidden whenever the dialog shows; it
                                           // gets their owner objects, not the labels, to switch
                                           // them.
                                           auto* verified = MakeText("Verified", &body, "Verified", {0, 130});
                                           auto* invalid = MakeText("Invalid", &body, "Not verified", {0, 130});
                                           dialog.SetVerifiedView(verified->owner());
                                           dialog.SetInvalidView(invalid->owner());
                                           dialog.SetMessageText(MakeText("Message", &body, "", {0, 40}));
                                           dialog.SetConfirmButton(
                                               MakeTextButton("ResultConfirmButton", &body, "OK", {0, -120}));
                                         });
}

engine::SceneObject* BuildApiErrorHandlerDialog(engine::SceneObject* parent) {
  return BuildDialog<ApiErrorHandlerDialog>(parent, "ApiErrorHandlerDialog",
                                            [](ApiErrorHandlerDialog& dialog, engine::SceneObject& body) {
                                              MakeText("Message", &body, "The request failed.", {0, 80});
                                              dialog.SetMainButton(
                                                  MakeTextButton("MainButton", &body, "OK", {0, -120}));
                                              // A plain button without a caption, unlike the main
                                              // button.
                                              dialog.SetDefaultCloseButton(MakeButton("CloseButton", &body, {250, 160}));
                                            });
}

}  // namespace hv::account_dialogs
