#pragma once
// For the fortress game's screen tests: the UI root, and the game's dialog templates
// with a dialog master that names them, registered as the app registers them.
//
//   hv::qk_dialogs::RegisterForTests();   // in SetUp, after the session is up

#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace hv::qk_dialogs {

inline void RegisterForTests() {
  dialog_templates::BuildUIRoot();
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& t : Templates()) {
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + t.name, t.build);
    entries.push_back({{"dialogName", t.name}, {"Asset", "Dialogs/" + t.name}});
  }
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", entries}};
  engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
}

}  // namespace hv::qk_dialogs
