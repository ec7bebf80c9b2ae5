#pragma once
// RuntimeModuleRegistry: named string tables that app modules publish at start-up, so
// that framework code can read a table of the app by its names at run time without
// depending on the app at build time. A table is the static field `field` of the type
// `typeName` (nested types joined with '.') in the module `module`. A service, so a
// fresh locator starts with no modules.
//
//   auto* modules = hv::ServiceLocator::Get<hv::RuntimeModuleRegistry>();
//   modules->RegisterTable("App.Data", "App.Data.Constants.AAS", "AddressToName",
//                          {{"Dialogs/NoticeDialog", "NoticeDialog"}});
//   if (const auto* table = modules->FindTable("App.Data", "App.Data.Constants.AAS", "AddressToName")) { ... }
//
// Tables keep the order they were given in. Main thread only.

#include "Base/ServiceLocator.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

class RuntimeModuleRegistry : public Service<RuntimeModuleRegistry> {
 public:
  using StringTable = std::vector<std::pair<std::string, std::string>>;

  // Makes the module known, with no tables yet.
  void RegisterModule(const std::string& module);
  // Publishes (or replaces) a table; its module becomes known.
  void RegisterTable(const std::string& module, const std::string& typeName, const std::string& field,
                     StringTable table);
  bool HasModule(std::string_view module) const;
  // None when the module, the type or the field is not there.
  const StringTable* FindTable(std::string_view module, std::string_view typeName, std::string_view field) const;

 private:
  // Module → (type, field) → table.
  std::map<std::string, std::map<std::pair<std::string, std::string>, StringTable>, std::less<>> byName_;
};

}  // namespace hv
