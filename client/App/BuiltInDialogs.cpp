/*
 * Registers a builder function for each dialog under an address in the asset registry, and then
 * one JSON master that maps dialog names to those addresses. Nothing is built at this point: a
 * builder runs when its template is instantiated, and receives the parent object. Every entry goes
 * through one local helper, which keeps the address and the master's entry in step. Simple message
 * dialogs are wrapped so that their bare buttons get captions or a close icon after each build.
 * The master is registered last, once the list is complete.
 */
#include "App/BuiltInDialogs.h"

#include "App/Startup/StartupSteps.h"
#include "Core/Games/Kunai/KunaiGameCancelDialog.h"
#include "Core/UI/Voxel/CubeDialogPresenter.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/UI/VoiceChat/VoiceChatDialogTemplates.h"
#include "Core/UI/WebView/WebViewDialogTemplates.h"
#include "Core/UI/Customize/CustomizeDialogTemplate.h"
#include "Core/Services/Widgets/DateTimeSelectDialog.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/UI/Profile/AccountDialogTemplates.h"
#include "Core/UI/Profile/ProfileEditDialog.h"
#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"
#include "Core/UI/ScreenShot/ScreenShotDialogTemplates.h"
#include "Core/Shops/Shop/ShopDialogTemplates.h"
#include "App/Data/AssetAddresses.h"
#include "Localize/LocalizedText.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "GameFramework/Presets/Dialog/PresetDialogTemplates.h"
#include "Privacy/PrivacyConsentServices.h"
#include "Ads/MediationAdsService.h"
#include "Support/SupportDialogs.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"
#include "View/UI/OkCancelDialog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hv {

namespace {

// A caption over the whole of `button`, its text the key's in the current language.
engine::Label* Caption(engine::Button* button, const char* key) {
  // The caption lives on a child of the button. CaptionStandardButtons looks for labels below a
  // button, so one captioned here is left alone by that later pass.
  auto* o = dialog_templates::MakeRect("Text", &button->object());
  dialog_templates::Stretch(o);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(engine::Color::White());
  label->SetFontSize(30);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  // The label is stretched over the whole button, so as a raycast target it would lie in the way
  // of the presses meant for the button.
  label->SetRaycastTarget(false);
  auto* text = o->AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  text->SetKey(key);
  return label;
}

// The standard buttons by their names: one a template left bare (no caption, no icon)
// gets its caption from the language tables, a close button the close icon.
void CaptionStandardButtons(engine::SceneObject& root) {
  // Names are compared exactly, with case, which is why both spellings of the OK button are
  // listed. A button whose name is not here, such as "SendButton", stays as its template made it.
  static constexpr std::pair<std::string_view, const char*> kCaptions[] = {
      {"OkButton", "DIALOG_OK"},        {"OKButton", "DIALOG_OK"},   {"CancelButton", "DIALOG_CANCEL"},
      {"RetryButton", "DIALOG_RETRY"},  {"YesButton", "DIALOG_YES"}, {"NoButton", "DIALOG_NO"},
  };
  namespace A = Constants::AAS::Addresses;
  for (auto* button : root.GetComponentsInChildren<engine::Button>(true)) {
    auto& o = button->object();
    // A label or an icon child means the template has dressed the button itself; adding a caption
    // would draw a second text over it.
    if (!o.GetComponentsInChildren<engine::Label>(true).empty() || o.transform().Find(button_art::kIconName)) continue;
    if (o.name() == "CloseButton") {
      button_art::Decorate(button, A::HVCoreViewSpritesAutoRegisteredUIHudIconClosePng,
                           A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
      // Close buttons carry an icon and have no entry in the caption table, so the lookup below is
      // skipped.
      continue;
    }
    const auto found = std::find_if(std::begin(kCaptions), std::end(kCaptions),
                                    [&](const auto& entry) { return entry.first == o.name(); });
    if (found != std::end(kCaptions)) Caption(button, found->second);
  }
}

}  // namespace

// Dialogs are listed in the order of the add calls. Each name should be added once, since it
// serves as both the registry address and the key in the master.
void RegisterBuiltInDialogs(engine::AssetRegistry& registry) {
  using namespace dialog_templates;
  nlohmann::json dialogs = nlohmann::json::array();
  // Both the address and the master's entry come from the one name, so they cannot drift apart.
  // The array is captured by reference and must still be whole whenever this is called.
  auto add = [&](const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    const std::string address = "Dialogs/" + name;
    registry.RegisterTemplate(address, std::move(build));
    // Each inner pair starts with a string, so the JSON library makes an object of them: adding
    // "MessageDialog" appends {"dialogName": "MessageDialog", "Asset": "Dialogs/MessageDialog"}.
    dialogs.push_back({{"dialogName", name}, {"Asset", address}});
  };
  // The message dialogs: their standard buttons get their captions here.
  auto captioned = [](std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    // The builder is moved into the returned closure because it is called at instantiation, long
    // after this function's locals are gone.
    return [build = std::move(build)](engine::SceneObject* parent) {
      engine::SceneObject* root = build(parent);
      // A builder that returns null is passed through as null, without captioning.
      if (root != nullptr) CaptionStandardButtons(*root);
      return root;
    };
  };
  add("MessageDialog", captioned([](engine::SceneObject* parent) {
    return BuildDialog<MessageDialog>(parent, "MessageDialog", WireMessage<MessageDialog>);
  }));
  add("OkCancelDialog", captioned([](engine::SceneObject* parent) {
    return BuildDialog<OkCancelDialog>(parent, "OkCancelDialog", [](OkCancelDialog& dialog, engine::SceneObject& body) {
      WireMessage(dialog, body);
      // Only the object's name links this button to its text: the caption pass finds
      // "CancelButton" and gives it DIALOG_CANCEL.
      dialog.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
    });
  }));
  add("StartupFailureDialog", captioned([](engine::SceneObject* parent) {
    return BuildDialog<StartupFailureDialog>(parent, "StartupFailureDialog",
                                             [](StartupFailureDialog& dialog, engine::SceneObject& body) {
                                               // A message dialog's parts but its close button:
                                               // retry is the only way on.
                                               auto* title = MakeRect("Title", &body)->AddComponent<engine::Label>();
                                               auto* message =
                                                   MakeRect("Message", &body)->AddComponent<engine::Label>();
                                               title->SetColor(kTextColor);
                                               message->SetColor(kTextColor);
                                               title->SetRaycastTarget(false);
                                               message->SetRaycastTarget(false);
                                               dialog.SetTitleText(title);
                                               dialog.SetMessageText(message);
                                               // The retry button fills the dialog's OK slot, so a
                                               // press on it is handled as OK, while its name makes
                                               // the caption pass give it DIALOG_RETRY.
                                               dialog.SetOkButton(MakeButton("RetryButton", &body, {0, -120}));
                                             });
  }));
  // The confirmations (quit, log out); no icon textures are built in, so the icon stays hidden.
  add("CustomizableCommonDialog", captioned([](engine::SceneObject* parent) {
    return BuildDialog<CustomizableCommonDialog>(parent, "CustomizableCommonDialog",
                                                 [](CustomizableCommonDialog& dialog, engine::SceneObject& body) {
                                                   WireMessage(dialog, body);
                                                   auto* cancel = MakeButton("CancelButton", &body, {-150, -120});
                                                   dialog.SetCancelButton(cancel);
                                                   // These two captions are made here and not left to
                                                   // the wrapper, because the dialog needs pointers to
                                                   // the labels. The wrapper then finds the labels and
                                                   // skips both buttons.
                                                   dialog.SetOkButtonLabel(Caption(dialog.okButton(), "DIALOG_OK"));
                                                   dialog.SetCancelButtonLabel(Caption(cancel, "DIALOG_CANCEL"));
                                                   auto* icon = MakeRect("Icon", &body)->AddComponent<engine::RawImage>();
                                                   icon->SetEnabled(false);
                                                   dialog.SetIconRawImage(icon);
                                                 });
  }));
  // Not wrapped in captioned, like most entries below: a bare standard button in such a template
  // gets no caption from this code.
  add("DateTimeSelectDialog", [](engine::SceneObject* parent) { return DateTimeSelectDialog::BuildTemplate(parent); });
  add("AppUpdateDialog", [](engine::SceneObject* parent) { return AppUpdateDialog::BuildTemplate(parent); });
  // The profile and the e-mail chains it and the sign-up scene open.
  add("ProfileDialog", account_dialogs::BuildProfileDialog);
  add("VerifyReserveDialog", account_dialogs::BuildVerifyReserveDialog);
  add("MailVerifyDialog", account_dialogs::BuildMailVerifyDialog);
  add("VerifyDialog", account_dialogs::BuildVerifyDialog);
  add("VerifyResultDialog", account_dialogs::BuildVerifyResultDialog);
  add("ApiErrorHandlerDialog", captioned(account_dialogs::BuildApiErrorHandlerDialog));
  add("MessageDialogJP", captioned([](engine::SceneObject* parent) {
    return BuildDialog<MessageDialogJP>(parent, "MessageDialogJP", WireMessage<MessageDialogJP>);
  }));
  // The customise window over the area scene, with this client's tabs.
  add("CustomizeDialog", [](engine::SceneObject* parent) { return customize_dialog::BuildCustomizeDialog(parent); });
  add("ProfileEditDialog", [](engine::SceneObject* parent) { return ProfileEditDialog::BuildTemplate(parent); });
  for (const auto& t : voice_chat_dialogs::Templates()) add(t.name, t.build);
  // The shops' own take the place of the fortress game's shells of the same name.
  const auto& shops = shop_dialogs::Templates();
  // A name found in both lists is taken from the shops only. Adding both would register one
  // address twice and leave two entries of the same name in the master.
  for (const auto& t : qk_dialogs::Templates()) {
    const bool replaced = std::any_of(shops.begin(), shops.end(), [&](const auto& s) { return s.name == t.name; });
    if (!replaced) add(t.name, t.build);
  }
  for (const auto& t : shops) add(t.name, t.build);
  add("KunaiGameCancelDialog", KunaiGameCancelDialog::BuildTemplate);
  for (const auto& t : preset_dialogs::Templates()) add(t.name, t.build);
  for (const auto& t : privacy_dialogs::Templates()) add(t.name, t.build);
  for (const auto& t : support_dialogs::Templates()) add(t.name, t.build);
  for (const auto& t : ads_dialogs::Templates()) add(t.name, t.build);
  for (const auto& t : web_view_dialogs::Templates()) add(t.name, t.build);
  add("CubeDialog", BuildCubeDialog);
  for (const auto& t : screenshot_dialogs::Templates()) add(t.name, t.build);
  // Every add call must come before this line. The move empties the array that add writes to, so a
  // dialog added later would have a template but no entry in the master.
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", std::move(dialogs)}};
  // The master's address starts with "Dialog/", in the singular, while the templates lie under
  // "Dialogs/". It is stored as a JSON value and has to be loaded as that type.
  registry.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(std::move(master)));
}

}  // namespace hv
