/*
 * Turns the JSON form of the dialog master into an object whose templates are looked up by class
 * name. FromJson fills the settings and the plain dialog list, then OnAfterDeserialize builds the
 * lookup map from that list, so a list changed later by hand needs OnAfterDeserialize again before
 * Dialogs() shows it.
 */
#include "View/UI/DefaultDialogMaster.h"

#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

namespace hv {

namespace {

// Only a missing key keeps the default already in out. A key that is present with null or the
// wrong type makes get throw, which FromJson turns into a FormatException.
template <class T>
void ReadIfPresent(const nlohmann::json& object, const char* key, T& out) {
  auto it = object.find(key);
  if (it != object.end()) out = it->get<T>();
}

}  // namespace

std::shared_ptr<DefaultDialogMaster> DefaultDialogMaster::FromJson(const nlohmann::json& document) {
  auto master = std::make_shared<DefaultDialogMaster>();
  try {
    if (!document.is_object()) throw engine::FormatException("The dialog master is not a JSON object.");
    if (auto s = document.find("settings"); s != document.end()) {
      auto& settings = master->settings;
      ReadIfPresent(*s, "sortingLayerID", settings.sortingLayerID);
      ReadIfPresent(*s, "sortingOrder", settings.sortingOrder);
      ReadIfPresent(*s, "backKeyPriority", settings.backKeyPriority);
      ReadIfPresent(*s, "backgroundFadeDuration", settings.backgroundFadeDuration);
      if (auto c = s->find("backgroundColor"); c != s->end()) {
        ReadIfPresent(*c, "r", settings.backgroundColor.r);
        ReadIfPresent(*c, "g", settings.backgroundColor.g);
        ReadIfPresent(*c, "b", settings.backgroundColor.b);
        ReadIfPresent(*c, "a", settings.backgroundColor.a);
      }
    }
    if (auto list = document.find("dialogs"); list != document.end()) {
      for (const auto& item : *list) {
        DialogReference reference;
        ReadIfPresent(item, "dialogName", reference.dialogName);
        ReadIfPresent(item, "Asset", reference.Asset);
        master->dialogs.push_back(std::move(reference));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    throw engine::FormatException(std::string("The dialog master cannot be read: ") + e.what());
  }
  master->OnAfterDeserialize();
  return master;
}

void DefaultDialogMaster::OnAfterDeserialize() {
  std::map<std::string, DialogReference> byName;
  for (const auto& reference : dialogs) {
    // emplace leaves an existing key alone and reports false, so a second "NoticeDialog" entry
    // throws here instead of silently winning or losing.
    if (!byName.emplace(reference.dialogName, reference).second) {
      throw engine::FormatException("The dialog master lists \"" + reference.dialogName + "\" twice.");
    }
  }
  // Replaced only once the whole list has passed, so a duplicate leaves the previous map as it
  // was.
  dialogsByName_ = std::move(byName);
}

}  // namespace hv
