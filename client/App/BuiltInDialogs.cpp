#include "App/BuiltInDialogs.h"

#include "App/Startup/StartupSteps.h"
#include "Core/Views/DateTimeSelectDialog.h"
#include "Core/Views/Profile/ProfileEditDialog.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"
#include "View/UI/OkCancelDialog.h"

#include <nlohmann/json.hpp>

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
                                               title->SetRaycastTarget(false);
                                               message->SetRaycastTarget(false);
                                               dialog.SetTitleText(title);
                                               dialog.SetMessageText(message);
                                               dialog.SetOkButton(MakeButton("RetryButton", &body, {0, -120}));
                                             });
  });
  add("DateTimeSelectDialog", [](engine::SceneObject* parent) { return DateTimeSelectDialog::BuildTemplate(parent); });
  add("AppUpdateDialog", [](engine::SceneObject* parent) { return AppUpdateDialog::BuildTemplate(parent); });
  add("ProfileEditDialog", [](engine::SceneObject* parent) { return ProfileEditDialog::BuildTemplate(parent); });
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", std::move(dialogs)}};
  registry.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(std::move(master)));
}

}  // namespace hv
