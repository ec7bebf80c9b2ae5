#include "Base/Security/EncryptedDataTypes.h"

#include <map>

namespace hv {

namespace {

std::map<std::string, EncryptedDataType, std::less<>>& Types() {
  static std::map<std::string, EncryptedDataType, std::less<>> types;
  return types;
}

}  // namespace

const EncryptedDataType* EncryptedDataTypes::Find(std::string_view name) {
  const auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

void EncryptedDataTypes::Remove(std::string_view name) {
  if (const auto it = Types().find(name); it != Types().end()) Types().erase(it);
}

void EncryptedDataTypes::Add(EncryptedDataType type) {
  std::string name = type.name;
  Types().insert_or_assign(std::move(name), std::move(type));
}

}  // namespace hv
