/*
 * Stores string tables by module, then by type and field name. Registration creates entries on
 * demand, while lookups leave the maps unchanged.
 */
#include "Base/RuntimeModuleRegistry.h"

namespace hv {

// Indexing alone creates an empty module, which HasModule then reports; an existing module keeps
// its tables.
void RuntimeModuleRegistry::RegisterModule(const std::string& module) { byName_[module]; }

// Also creates the module if needed; a table already under the same key is replaced.
void RuntimeModuleRegistry::RegisterTable(const std::string& module, const std::string& typeName,
                                          const std::string& field, StringTable table) {
  byName_[module][{typeName, field}] = std::move(table);
}

bool RuntimeModuleRegistry::HasModule(std::string_view module) const { return byName_.find(module) != byName_.end(); }

// Null for an unknown module or key; otherwise a pointer into the registry, not a copy.
const RuntimeModuleRegistry::StringTable* RuntimeModuleRegistry::FindTable(std::string_view module,
                                                                           std::string_view typeName,
                                                                           std::string_view field) const {
  auto found = byName_.find(module);
  if (found == byName_.end()) return nullptr;
  auto table = found->second.find({std::string(typeName), std::string(field)});
  return table == found->second.end() ? nullptr : &table->second;
}

}  // namespace hv
