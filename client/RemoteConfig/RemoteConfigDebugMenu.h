#pragma once
// RemoteConfigDebugMenu: the development-build pages that list every configuration
// key against its default ("[Package] Remote Config") and that show, write and clear
// local overrides ("[Package] Local Config"). Texts are built when an entry is
// chosen, so they show current values. The pages hold the repository weakly: once it
// is gone their entries do nothing.

#include "RemoteConfig/ConfigRepository.h"

#include "Base/DebugMenu/DebugMenuService.h"

#include <memory>
#include <string>

namespace hv {

class RemoteConfigDebugMenu {
 public:
  static constexpr const char* RemoteConfigMenuName = "[Package] Remote Config";
  static constexpr const char* LocalConfigMenuName = "[Package] Local Config";

  // Development builds only, and only once. The pages live in `menu`, so their entries
  // may hold it.
  void Initialize(std::shared_ptr<ConfigRepository> repo, DebugMenuService* menu);

  // The "Show Configs" text: per key its name, source and flag, and default -> value.
  static std::string CreateConfigs(ConfigRepository& repo);
  // The "Show Local Configs" text.
  static std::string CreateLocalEntries(ConfigRepository& repo);

 private:
  static void AddRemoteConfigMenu(const std::shared_ptr<ConfigRepository>& repo, DebugMenuService* menu);
  static void AddLocalConfgMenu(const std::shared_ptr<ConfigRepository>& repo, DebugMenuService* menu);

  bool isInitialized_ = false;
};

}  // namespace hv
