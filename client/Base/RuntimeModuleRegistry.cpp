#include "Base/RuntimeModuleRegistry.h"

#include <map>

namespace hv {

namespace {

struct Modules {
  // Module → (type, field) → table.
  std::map<std::string, std::map<std::pair<std::string, std::string>, RuntimeModuleRegistry::StringTable>, std::less<>>
      byName;
};

Modules& Registry() {
  static Modules modules;
  return modules;
}

}  // namespace

void RuntimeModuleRegistry::RegisterModule(const std::string& module) { Registry().byName[module]; }

void RuntimeModuleRegistry::RegisterTable(const std::string& module, const std::string& typeName,
                                          const std::string& field, StringTable table) {
  Registry().byName[module][{typeName, field}] = std::move(table);
}

bool RuntimeModuleRegistry::HasModule(std::string_view module) {
  return Registry().byName.find(module) != Registry().byName.end();
}

const RuntimeModuleRegistry::StringTable* RuntimeModuleRegistry::FindTable(std::string_view module,
                                                                           std::string_view typeName,
                                                                           std::string_view field) {
  auto found = Registry().byName.find(module);
  if (found == Registry().byName.end()) return nullptr;
  auto table = found->second.find({std::string(typeName), std::string(field)});
  return table == found->second.end() ? nullptr : &table->second;
}

void RuntimeModuleRegistry::ResetForTesting() { Registry().byName.clear(); }

}  // namespace hv
