#pragma once
// DebugMenu: one page of the debug menu, a named list of buttons and switches that
// any subsystem adds to DebugMenuService. DebugConfigData names one debug switch.
//
//   std::vector<std::shared_ptr<hv::DebugMenu::IItem>> items{
//       std::make_shared<hv::DebugMenu::Item>("Reload", [] { Reload(); }, true),
//       std::make_shared<hv::DebugMenu::ToggleItem>("Slow", hv::DebugConfigData("slow", false, true), nullptr)};
//   hv::ServiceLocator::Get<hv::DebugMenuService>()->AddDebugMenu(hv::DebugMenu("[World] Net", items));

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class DebugConfigData {
 public:
  DebugConfigData(std::string key, bool defaultValue, bool shouldSave)
      : Key(std::move(key)), DefaultValue(defaultValue), ShouldSave(shouldSave) {}
  std::string Key;
  bool DefaultValue = false;
  bool ShouldSave = false;
  std::string PreferenceKey() const { return "jp_co_halvern_debug_" + Key; }
};

class DebugMenu {
 public:
  class IItem {
   public:
    virtual ~IItem() = default;
  };

  class Item : public IItem {
   public:
    Item(std::string name, std::function<void()> callback, bool isAutoClosedOnCompleted)
        : Name(std::move(name)), action(std::move(callback)), isAutoClosedOnCompleted(isAutoClosedOnCompleted) {}
    Item(std::string name, std::function<void(Item&)> callback, bool isAutoClosedOnCompleted)
        : Name(std::move(name)), Action(std::move(callback)), isAutoClosedOnCompleted(isAutoClosedOnCompleted) {}
    std::string Name;
    std::function<void(Item&)> Action;
    std::function<void()> action;
    bool isAutoClosedOnCompleted = false;
  };

  class ToggleItem : public IItem {
   public:
    ToggleItem(std::string name, std::optional<hv::DebugConfigData> debugConfigData,
               std::function<void(ToggleItem&)> action)
        : Name(std::move(name)), Action(std::move(action)), DebugConfigData(std::move(debugConfigData)) {}
    std::string Name;
    std::function<void(ToggleItem&)> Action;
    std::optional<hv::DebugConfigData> DebugConfigData;
    bool isOn = false;
    // Through the switch when there is one, else the entry's own state.
    bool IsOn() const;
    void SetIsOn(bool value);
  };

  using ItemPtr = std::shared_ptr<IItem>;

  DebugMenu(std::string name, std::vector<ItemPtr> items) : name(std::move(name)), items(std::move(items)) {}
  std::string name;
  std::vector<ItemPtr> items;
};

}  // namespace hv
