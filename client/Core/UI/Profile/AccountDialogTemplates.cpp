/*
 * Builds the account dialogs in code: the profile dialog with its two tabs, the mail and code
 * verification dialogs, the result dialog and the request error dialog. Small helpers make the
 * texts, buttons, fields and spinners, and each Build function passes BuildDialog a callback that
 * places the parts in the body and hands them to the dialog's setters. Texts are given as language
 * keys, not as finished words. The dialogs hold the behaviour; apart from the close button, the
 * tabs and the end of name editing, little is wired here.
 */
#include "Core/UI/Profile/AccountDialogTemplates.h"

#include "Core/UI/Profile/ProfileDialogLifetimeScope.h"
#include "Core/UI/Profile/ChangeNamePresenter.h"
#include "Core/UI/Twitter/LinkTwitterPresenter.h"
#include "Core/UI/Profile/ProfileDialogPresenter.h"
#include "Core/UI/Profile/ProfileIconImageEditPresenter.h"
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/Services/Widgets/InputFieldController.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/UI/Profile/ChangeNameView.h"
#include "Core/UI/Twitter/LinkTwitterView.h"
#include "Core/UI/Profile/MailVerifyDialog.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "Core/UI/Profile/VerifyDialog.h"
#include "Core/UI/Profile/VerifyReserveDialog.h"
#include "Core/UI/Profile/VerifyResultDialog.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv::account_dialogs {

namespace {

using namespace dialog_templates;

// Every text in these dialogs starts here at 520 by 60; callers that need another size change the
// rectangle afterwards.
engine::Label* MakeText(const std::string& name, engine::SceneObject* parent, const std::string& text,
                        engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({520, 60});
  Rect(o).SetAnchoredPosition(position);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  // The text is a language key; none leaves the label for its owner to fill.
  if (!text.empty()) o->AddComponent<LocalizedText>()->SetKey(text);
  // Labels let taps through. Otherwise a text lying on a button or a field would catch the tap
  // meant for it.
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* MakeTextButton(const std::string& name, engine::SceneObject* parent, const std::string& text,
                               engine::Vector2 position) {
  auto* button = MakeButton(name, parent, position);
  // Light on the button's blue, centred over the whole button whatever size it is given.
  auto* label = MakeText("Label", button->owner(), text, {0, 0});
  // Stretching replaces the fixed 520 by 60, so callers may resize the button later and the label
  // follows.
  Stretch(label->owner());
  label->SetColor(engine::Color::White());
  label->SetAlignment(engine::Alignment::MiddleCenter);
  return button;
}

// Makes an input field from a background image, a text label and a placeholder. Both labels ignore
// raycasts, so the image is what receives the tap.
engine::InputField* MakeField(const std::string& name, engine::SceneObject* parent, const std::string& placeholder,
                              engine::Vector2 position, engine::Vector2 size = {440, 60}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  text->SetColor(kTextColor);
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  auto* shown = MakeText("Placeholder", o, placeholder, {0, 0});
  // The placeholder gets the field's own size in place of MakeText's default, so a narrow field of
  // 380 has no hint text box of 520.
  Rect(shown->owner()).SetSizeDelta(size);
  field->SetPlaceholder(shown);
  return field;
}

// The image turns off raycasts, so a spinner lying over other parts does not block them.
LoadingImage* MakeSpinner(engine::SceneObject* parent) {
  auto* o = MakeRect("Loading", parent);
  Rect(o).SetSizeDelta({80, 80});
  o->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* spinner = o->AddComponent<LoadingImage>();
  spinner->SetLoadingImage(&o->transform());
  return spinner;
}

// The parts shared by the two dialogs that send a code. It takes the base type, so the mail dialog
// can use it too and then add its address field.
void WireReserve(VerifyReserveDialog& dialog, engine::SceneObject& body) {
  MakeText("Message", &body, "ACCOUNT_MAIL_CODE_NOTICE", {0, 120});
  dialog.SetSendButton(MakeTextButton("SendButton", &body, "ACCOUNT_SEND_CODE", {0, -120}));
  dialog.SetLoadingImage(MakeSpinner(&body));
}

engine::SceneObject* MakeMark(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({40, 40});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>()->SetRaycastTarget(false);
  // Marks start hidden; the dialog shows one when it knows the state of the address.
  o->SetActive(false);
  return o;
}

// Builds one numbered e-mail row. The number goes into the object names and into the placeholder,
// so two rows can share the same language keys.
ProfileDialog::MailSlotParts MakeMailSlot(int number, engine::SceneObject* parent, float y) {
  const std::string n = std::to_string(number);
  ProfileDialog::MailSlotParts parts;
  // The field, its mark and its button side by side within the column's width.
  parts.addressField = MakeField("MailAddressField" + n, parent, "ACCOUNT_MAIL_ADDRESS_NUMBERED", {-90, y}, {380, 60});
  // Relies on the placeholder's key not being empty, because MakeText adds the LocalizedText
  // component only then.
  parts.addressField->placeholder()->object().GetComponent<LocalizedText>()->SetParam("number", n);
  parts.addressField->SetContentType(engine::InputField::ContentType::EmailAddress);
  // Both marks stand on the same spot, as do the two buttons below, so at most one of each pair
  // should be active at a time.
  parts.verifiedImage = MakeMark("MailVerified" + n, parent, {130, y});
  parts.invalidImage = MakeMark("MailInvalid" + n, parent, {130, y});
  parts.verifyButton = MakeTextButton("MailVerifyButton" + n, parent, "ACCOUNT_VERIFY", {220, y});
  parts.disconnectButton = MakeTextButton("MailDisconnectButton" + n, parent, "ACCOUNT_UNLINK", {220, y});
  // The width of 120 makes the row fit. With centred pivots the field covers -280 to 100, the mark
  // 110 to 150 and the button 160 to 280, which fills the 560 column without overlap. Both buttons
  // stay hidden until the dialog picks one.
  for (engine::Button* button : {parts.verifyButton, parts.disconnectButton}) {
    Rect(button->owner()).SetSizeDelta({120, 60});
    button->owner()->SetActive(false);
  }
  return parts;
}

// The Twitter row: its label, the handle on the button to the account's page, and the
// link switch ("Link" while off, "Linked" while on).
void MakeTwitterRow(engine::SceneObject* parent, float y) {
  auto* row = MakeRect("LinkTwitter", parent);
  Rect(row).SetSizeDelta({560, 70});
  Rect(row).SetAnchoredPosition({0, y});
  // With centred pivots the row divides into the label from -280 to -140, the handle from -130 to
  // 110 and the switch from 140 to 280.
  Rect(MakeText("TwitterLabel", row, "ACCOUNT_TWITTER", {-210, 0})->owner()).SetSizeDelta({140, 60});
  // The handle reads as a link: text on a clear button.
  auto* handleButton = MakeButton("TwitterUserLinkButton", row, {-10, 0});
  Rect(handleButton->owner()).SetSizeDelta({240, 60});
  // Only the colour is made clear; the image stays in place, so the button keeps an area that can
  // be tapped.
  if (auto* image = handleButton->owner()->GetComponent<engine::Image>()) image->SetColor({0, 0, 0, 0});
  // An empty key means no LocalizedText, so a change of language cannot overwrite the handle that
  // the view writes here.
  auto* handle = MakeText("ScreenName", handleButton->owner(), "", {0, 0});
  Rect(handle->owner()).SetSizeDelta({240, 60});
  handle->SetColor(kButtonColor);
  handle->SetAlignment(engine::Alignment::MiddleCenter);
  auto* toggle = row->AddComponent<ToggleButton>();
  auto* onButton = MakeTextButton("TwitterLinkedButton", row, "ACCOUNT_LINKED", {210, 0});
  auto* offButton = MakeTextButton("TwitterLinkButton", row, "ACCOUNT_LINK", {210, 0});
  for (engine::Button* b : {onButton, offButton}) Rect(b->owner()).SetSizeDelta({140, 60});
  // The switch starts in its off state: the two buttons share one place and only the link button
  // is active.
  onButton->owner()->SetActive(false);
  toggle->SetOnButton(onButton);
  toggle->SetOffButton(offButton);
  auto* view = row->AddComponent<LinkTwitterView>();
  view->SetParts(row, handle);
  // The presenter comes last because it needs the view, the switch and the handle button, which
  // all exist by now.
  row->AddComponent<LinkTwitterPresenter>()->SetParts(view, toggle, handleButton);
}

}  // namespace

// Builds the dialog with both tabs in the same body, each stretched over it. The profile tab holds
// the text fields, the mail slots and the Twitter row; the photo tab is filled by its own
// presenter. The dialog's own presenter and scope are added to the root at the end.
engine::SceneObject* BuildProfileDialog(engine::SceneObject* parent) {
  return BuildDialog<ProfileDialog>(parent, "ProfileDialog", [](ProfileDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({680, 980});
    auto* closeButton = MakeCloseButton(body);
    // The listener holds a Ref and checks it, so a click that arrives after the dialog is gone
    // does nothing.
    engine::Ref<ProfileDialog> self(&dialog);
    closeButton->onClick.AddListener([self] {
      if (self) self->Close();
    });

    auto* profileTab = MakeRect("ProfileTab", &body);
    Stretch(profileTab);
    auto* photoTab = MakeRect("PhotoTab", &body);
    Stretch(photoTab);
    // The profile tab is the one shown first; exactly one of the two is active from here on as far
    // as the tab buttons go.
    photoTab->SetActive(false);
    // One column 560 wide: the tabs and the close button on top, then the fields, each
    // clear of the next, the e-mail slots with their warning, and the Twitter row.
    auto* profileTabButton = MakeTextButton("ProfileTabButton", &body, "ACCOUNT_PROFILE_TAB", {-180, 440});
    auto* photoTabButton = MakeTextButton("PhotoTabButton", &body, "ACCOUNT_PHOTO_TAB", {40, 440});
    for (engine::Button* tab : {profileTabButton, photoTabButton}) Rect(tab->owner()).SetSizeDelta({200, 70});
    engine::Ref<engine::SceneObject> profileRef(profileTab), photoRef(photoTab);
    // One call sets both tabs from the same flag, so they cannot both be shown or both be hidden.
    // The Refs are copied into each button's listener.
    auto showTab = [profileRef, photoRef](bool photo) {
      if (profileRef) profileRef->SetActive(!photo);
      if (photoRef) photoRef->SetActive(photo);
    };
    profileTabButton->onClick.AddListener([showTab] { showTab(false); });
    photoTabButton->onClick.AddListener([showTab] { showTab(true); });
    dialog.SetPhotoTab(photoTabButton, photoTab);
    ProfileIconImageEditPresenter::BuildInto(photoTab, &dialog);

    // The name, kept and sent by its own view and presenter as the user leaves the field.
    auto* nameField = MakeField("NameField", profileTab, "ACCOUNT_NAME", {0, 320}, {560, 60});
    // The limit comes from ChangeNameView, so the field and the view agree on the longest name.
    nameField->SetCharacterLimit(ChangeNameView::MaxNameLength);
    auto* nameObject = nameField->owner();
    auto* filter = nameObject->AddComponent<InputFieldController>();
    filter->SetInputField(nameField);
    auto* nameView = nameObject->AddComponent<ChangeNameView>();
    nameView->SetNamingField(nameField);
    nameView->SetInputFieldController(filter);
    engine::Ref<ChangeNameView> nameViewRef(nameView);
    // The text passed by the event is ignored: the view was given the field and can read it. The
    // Ref guards against a view that has been destroyed.
    nameField->onEndEdit.AddListener([nameViewRef](const std::string&) {
      if (nameViewRef) nameViewRef->OnEdited();
    });
    nameObject->AddComponent<ChangeNamePresenter>()->SetChangeNameView(nameView);

    // No character limits or filters on the fields the server fills: text set from code
    // is cut to them, and a cut value would be sent back as a change.
    auto* code = MakeField("UserCodeField", profileTab, "ACCOUNT_USER_CODE", {0, 240}, {560, 60});
    // This field is 120 high, twice the others, so it covers 70 to 190 around its centre at 130
    // and stays clear of the code field above, whose lower edge is at 210, and of the location
    // field below, whose upper edge is at 50.
    auto* bio = MakeField("ProfileTextField", profileTab, "ACCOUNT_BIO", {0, 130}, {560, 120});
    bio->SetLineType(engine::InputField::LineType::MultiLineNewline);
    auto* location = MakeField("LocationField", profileTab, "ACCOUNT_LOCATION", {0, 20}, {560, 60});
    dialog.SetTextFields(code, bio, location);

    // The slot's number in the names and its enum value have to match, since the dialog finds the
    // parts by the enum. The rows are 80 apart and 60 high, which leaves a gap of 20.
    dialog.SetMailSlot(ProfileDialog::EmailSlot::First, MakeMailSlot(1, profileTab, -70));
    dialog.SetMailSlot(ProfileDialog::EmailSlot::Second, MakeMailSlot(2, profileTab, -150));
    auto* warning = MakeText("MailWarning", profileTab,
                             "ACCOUNT_MAIL_WARNING",
                             {0, -260});
    Rect(warning->owner()).SetSizeDelta({560, 120});
    warning->SetFontSize(24);
    // The dialog gets the whole object rather than the label, so it can show or hide the warning
    // without touching its text.
    dialog.SetMailWarningObject(warning->owner());
    MakeTwitterRow(profileTab, -390);

    auto* root = dialog.owner();
    root->AddComponent<ProfileDialogPresenter>();
    root->AddComponent<ProfileDialogLifetimeScope>();  // last: it finds the dialog and its presenter
  });
}

engine::SceneObject* BuildVerifyReserveDialog(engine::SceneObject* parent) {
  // WireReserve already has the callback's signature, so it is passed as it is.
  return BuildDialog<VerifyReserveDialog>(parent, "VerifyReserveDialog", WireReserve);
}

engine::SceneObject* BuildMailVerifyDialog(engine::SceneObject* parent) {
  return BuildDialog<MailVerifyDialog>(parent, "MailVerifyDialog", [](MailVerifyDialog& dialog, engine::SceneObject& body) {
    // The shared parts come first; the address field then goes at 40, between the message at 120
    // and the send button at -120.
    WireReserve(dialog, body);
    auto* field = MakeField("MailField", &body, "ACCOUNT_MAIL_ADDRESS", {0, 40});
    field->SetContentType(engine::InputField::ContentType::EmailAddress);
    dialog.SetMailInputField(field);
  });
}

// Asks for the code that was sent: a message, the code field, a confirm button and a spinner. The
// field has no content type or limit set here.
engine::SceneObject* BuildVerifyDialog(engine::SceneObject* parent) {
  return BuildDialog<VerifyDialog>(parent, "VerifyDialog", [](VerifyDialog& dialog, engine::SceneObject& body) {
    MakeText("Message", &body, "ACCOUNT_ENTER_CODE", {0, 120});
    auto* field = MakeField("CodeField", &body, "ACCOUNT_CODE", {0, 40});
    dialog.SetInputField(field);
    dialog.SetConfirmButton(MakeTextButton("CodeConfirmButton", &body, "ACCOUNT_CONFIRM", {0, -120}));
    dialog.SetLoadingImage(MakeSpinner(&body));
  });
}

engine::SceneObject* BuildVerifyResultDialog(engine::SceneObject* parent) {
  return BuildDialog<VerifyResultDialog>(parent, "VerifyResultDialog",
                                         [](VerifyResultDialog& dialog, engine::SceneObject& body) {
                                           // The two headings share one position because they are
                                           // alternatives: the dialog gets each as an object and
                                           // shows the one that fits the result.
                                           auto* verified = MakeText("Verified", &body, "ACCOUNT_VERIFIED", {0, 130});
                                           auto* invalid = MakeText("Invalid", &body, "ACCOUNT_NOT_VERIFIED", {0, 130});
                                           dialog.SetVerifiedView(verified->owner());
                                           dialog.SetInvalidView(invalid->owner());
                                           // Built without a key, so the dialog can write its own
                                           // message here.
                                           dialog.SetMessageText(MakeText("Message", &body, "", {0, 40}));
                                           dialog.SetConfirmButton(
                                               MakeTextButton("ResultConfirmButton", &body, "COMMON_OK", {0, -120}));
                                         });
}

engine::SceneObject* BuildApiErrorHandlerDialog(engine::SceneObject* parent) {
  return BuildDialog<ApiErrorHandlerDialog>(parent, "ApiErrorHandlerDialog",
                                            [](ApiErrorHandlerDialog& dialog, engine::SceneObject& body) {
                                              // The message is fixed here and not handed to the
                                              // dialog, which receives just its two buttons: the
                                              // main one and the close button in the corner.
                                              MakeText("Message", &body, "ACCOUNT_REQUEST_FAILED", {0, 80});
                                              dialog.SetMainButton(
                                                  MakeTextButton("MainButton", &body, "COMMON_OK", {0, -120}));
                                              dialog.SetDefaultCloseButton(MakeCloseButton(body));
                                            });
}

}  // namespace hv::account_dialogs
