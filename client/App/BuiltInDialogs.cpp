#include "App/BuiltInDialogs.h"

#include "App/Startup/StartupSteps.h"
#include "Core/Game/Kunai/KunaiGameCancelDialog.h"
#include "Core/Presenters/Voxel/CubeDialogPresenter.h"
#include "Core/Views/CustomizableCommonDialog.h"
#include "Core/Presenters/VoiceChat/VoiceChatDialogTemplates.h"
#include "Core/Presenters/WebView/WebViewDialogTemplates.h"
#include "Core/Views/Customize/CustomizeDialogTemplate.h"
#include "Core/Views/DateTimeSelectDialog.h"
#include "Core/Views/MessageDialogJP.h"
#include "Core/Views/Profile/AccountDialogTemplates.h"
#include "Core/Views/Profile/ProfileEditDialog.h"
#include "Core/Views/QK/QKDialogTemplates.h"
#include "Core/Presenters/ScreenShot/ScreenShotDialogTemplates.h"
#include "Core/Views/Shop/ShopDialogTemplates.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "GameFramework/Presets/Dialog/PresetDialogTemplates.h"
#include "Privacy/PrivacyConsentServices.h"
#include "Ads/MediationAdsService.h"
#include "Support/SupportDialogs.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"
#include "View/UI/OkCancelDialog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hv {

void RegisterBuiltInDialogs(engine::AssetRegistry& registry) {
  using namespace dialog_templates;
  nlohmann::json dialogs = nlohmann::json::array();
  auto add = [&](const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    const std::string address = "Dialogs/" + name;
    registry.RegisterTemplate(address, std::move(build));
    dialogs.push_back({{"dialogName", name}, {"Asset", address}});
  };
  add("MessageDialog", [](engine::SceneObject* parent) {
    return BuildDialog<MessageDialog>(parent, "MessageDialog", WireMessage<MessageDialog>);
  });
  add("OkCancelDialog", [](engine::SceneObject* parent) {
    return BuildDialog<OkCancelDialog>(parent, "OkCancelDialog", [](OkCancelDialog& dialog, engine::SceneObject& body) {
      WireMessage(dialog, body);
      dialog.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
    });
  });
  add("StartupFailureDialog", [](engine::SceneObject* parent) {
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
                                               dialog.SetOkButton(MakeButton("RetryButton", &body, {0, -120}));
                                             });
  });
  // The confirmations (quit, log out); no icon textures are built in, so the icon stays blank.
  add("CustomizableCommonDialog", [](engine::SceneObject* parent) {
    return BuildDialog<CustomizableCommonDialog>(parent, "CustomizableCommonDialog",
                                                 [](CustomizableCommonDialog& dialog, engine::SceneObject& body) {
                                                   WireMessage(dialog, body);
                                                   dialog.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
                                                   dialog.SetIconRawImage(
                                                       MakeRect("Icon", &body)->AddComponent<engine::RawImage>());
                                                 });
  });
  add("DateTimeSelectDialog", [](engine::SceneObject* parent) { return DateTimeSelectDialog::BuildTemplate(parent); });
  add("AppUpdateDialog", [](engine::SceneObject* parent) { return AppUpdateDialog::BuildTemplate(parent); });
  // The profile and the e-mail chains it and the sign-up scene open.
  add("ProfileDialog", account_dialogs::BuildProfileDialog);
  add("VerifyReserveDialog", account_dialogs::BuildVerifyReserveDialog);
  add("MailVerifyDialog", account_dialogs::BuildMailVerifyDialog);
  add("VerifyDialog", account_dialogs::BuildVerifyDialog);
  add("VerifyResultDialog", account_dialogs::BuildVerifyResultDialog);
  add("ApiErrorHandlerDialog", account_dialogs::BuildApiErrorHandlerDialog);
  add("MessageDialogJP", [](engine::SceneObject* parent) {
    return BuildDialog<MessageDialogJP>(parent, "MessageDialogJP", WireMessage<MessageDialogJP>);
  });
  // The customise window over the area scene, with this client's tabs.
  add("CustomizeDialog", [](engine::SceneObject* parent) { return customize_dialog::BuildCustomizeDialog(parent); });
  add("ProfileEditDialog", [](engine::SceneObject* parent) { return ProfileEditDialog::BuildTemplate(parent); });
  for (const auto& t : voice_chat_dialogs::Templates()) add(t.name, t.build);
  // The shops' own take the place of the fortress game's shells of the same name.
  const auto& shops = shop_dialogs::Templates();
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
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", std::move(dialogs)}};
  registry.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(std::move(master)));
}

}  // namespace hv
