#include "RemoteConfig/RemoteConfigDebugMenu.h"

#include "Base/DebugMenu/DebugMenuService.h"

#include "engine/Core/Debug.h"

#include <algorithm>

namespace hv {

namespace {

using WeakRepo = std::weak_ptr<ConfigRepository>;

std::string GetKeyRichText(const std::string& key) { return "<b>" + key + "</b>"; }

std::string GetRemoteTypeAndFlagRichText(ConfigRepository& repo, const std::string& key) {
  const RemoteType* type = repo.RemoteTypes().Find(key);
  const bool* useRemote = repo.UseRemoteFlags().Find(key);
  const std::string typeName = RemoteTypeName(type ? *type : RemoteType::Local);
  const std::string flagName = useRemote && *useRemote ? "useRemote" : "useLocal";
  return "<color=gray>(" + typeName + ", " + flagName + ")</color>";
}

enum class Overwritten { No, Local, Remote };

Overwritten IsOverwrittenValue(const std::vector<std::string>& localKeys, const std::string& key,
                               const std::string& current, const std::string& defaultText) {
  if (std::find(localKeys.begin(), localKeys.end(), key) != localKeys.end()) return Overwritten::Local;
  if (current != defaultText) return Overwritten::Remote;
  return Overwritten::No;
}

std::string GetValueChangingRichText(ConfigRepository& repo, const std::vector<std::string>& localKeys,
                                     const std::string& key, const ConfigValue& defaultValue) {
  const std::string current = repo.GetString(key);
  const std::string defaultText = defaultValue.AsText();
  switch (IsOverwrittenValue(localKeys, key, current, defaultText)) {
    case Overwritten::Local:
      return defaultText + " -> <color=green>" + current + "</color>";
    case Overwritten::Remote:
      return defaultText + " -> <color=red>" + current + "</color>";
    case Overwritten::No:
      break;
  }
  return defaultText + " -> " + current;
}

// Runs `action` with the repository while it lives; the texts go to the message box.
template <class F>
std::shared_ptr<DebugMenu::Item> Entry(std::string name, WeakRepo weak, F action) {
  return std::make_shared<DebugMenu::Item>(
      std::move(name),
      [weak, action](DebugMenu::Item&) {
        if (auto repo = weak.lock()) action(*repo);
      },
      false);
}


}  // namespace

void RemoteConfigDebugMenu::Initialize(std::shared_ptr<ConfigRepository> repo, DebugMenuService* menu) {
  if (!engine::Debug::isDebugBuild() || isInitialized_ || !menu) return;
  AddRemoteConfigMenu(repo, menu);
  AddLocalConfgMenu(repo, menu);
  isInitialized_ = true;
}

std::string RemoteConfigDebugMenu::CreateConfigs(ConfigRepository& repo) {
  const auto localKeys = repo.LocalEntryKeys();
  std::string text;
  for (const auto& [key, defaultValue] : repo.DefaultParams()) {
    text += GetKeyRichText(key);
    text += "\n" + GetRemoteTypeAndFlagRichText(repo, key);
    text += "\n" + GetValueChangingRichText(repo, localKeys, key, defaultValue);
    text += "\n\n\n";
  }
  return text;
}

std::string RemoteConfigDebugMenu::CreateLocalEntries(ConfigRepository& repo) {
  std::string body;
  for (const auto& key : repo.LocalEntryKeys()) {
    if (!body.empty()) body += "\n";
    body += "key: " + key + " value: " + repo.GetString(key);
  }
  if (body.empty()) body = "No Local Entries";
  return "<b>Local Entries (Preferences)</b>\n\n" + body;
}

void RemoteConfigDebugMenu::AddRemoteConfigMenu(const std::shared_ptr<ConfigRepository>& repo, DebugMenuService* menu) {
  const WeakRepo weak = repo;
  std::vector<DebugMenu::ItemPtr> items;
  items.push_back(Entry("Show Configs", weak, [menu](ConfigRepository& r) { menu->ShowDebugMessage(CreateConfigs(r)); }));
  for (const auto& key : repo->Keys()) {
    items.push_back(
        Entry("Show " + key, weak, [menu, key](ConfigRepository& r) { menu->ShowDebugMessage(r.GetString(key)); }));
  }
  menu->AddDebugMenu(DebugMenu(RemoteConfigMenuName, std::move(items)));
}

void RemoteConfigDebugMenu::AddLocalConfgMenu(const std::shared_ptr<ConfigRepository>& repo, DebugMenuService* menu) {
  const WeakRepo weak = repo;
  std::vector<DebugMenu::ItemPtr> items;
  items.push_back(
      Entry("Show Local Configs", weak, [menu](ConfigRepository& r) { menu->ShowDebugMessage(CreateLocalEntries(r)); }));
  items.push_back(Entry("Clear Local Configs", weak, [](ConfigRepository& r) { r.RemoveLocalEntries(); }));
  for (const auto& key : repo->Keys()) {
    items.push_back(Entry("Write " + key, weak, [menu, key, weak](ConfigRepository&) {
      auto* debug = menu;
      // Stored whatever the key's type; a misfit shows up as a format error on read.
      debug->ShowInputField<std::string>([key, weak](std::string text) {
        if (auto r = weak.lock()) r->SetString(key, text);
      });
    }));
  }
  menu->AddDebugMenu(DebugMenu(LocalConfigMenuName, std::move(items)));
}

}  // namespace hv
