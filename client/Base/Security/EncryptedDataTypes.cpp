/*
 * Keeps the allowed types in a map owned by a service, made at first use, so the list ends with
 * the registry.
 */
#include "Base/Security/EncryptedDataTypes.h"

#include "Base/ServiceLocator.h"

#include <map>

namespace hv {

namespace {

class AllowedTypes : public Service<AllowedTypes> {
 public:
  std::map<std::string, EncryptedDataType, std::less<>> types;
};

std::map<std::string, EncryptedDataType, std::less<>>& Types() { return ServiceLocator::Get<AllowedTypes>()->types; }

}  // namespace

const EncryptedDataType* EncryptedDataTypes::Find(std::string_view name) {
  const auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

void EncryptedDataTypes::Add(EncryptedDataType type) {
  // Copied, since moving type.name into the key would leave the stored entry nameless.
  std::string name = type.name;
  Types().insert_or_assign(std::move(name), std::move(type));
}

}  // namespace hv
