/*
 * Forwards the static calls to one table held by the service locator: writing fetches it with Get,
 * while reading, testing and clearing use TryGet and treat a missing table as an empty one.
 */
#include "Core/Records/Server/ApiParameter.h"

namespace hv {

void ApiParameterTable::SetValue(std::string_view key, std::string value) {
  // The map compares with std::less<>, so the lookup takes the view as it is; a std::string key is
  // built only to insert a new pair.
  auto it = parameters_.find(key);
  if (it != parameters_.end()) {
    it->second = std::move(value);
  } else {
    parameters_.emplace(std::string(key), std::move(value));
  }
}

// The pointer refers into the map: Clear invalidates it, and SetValue on the same key changes the
// text behind it.
const std::string* ApiParameterTable::Find(std::string_view key) const {
  auto it = parameters_.find(key);
  return it == parameters_.end() ? nullptr : &it->second;
}

void ApiParameter::SetValue(std::string_view key, std::string value) {
  ServiceLocator::Get<ApiParameterTable>()->SetValue(key, std::move(value));
}

// The reads do not make a table: none yet reads as no values.
std::string ApiParameter::GetValue(std::string_view key) {
  const auto* table = ServiceLocator::TryGet<ApiParameterTable>();
  const std::string* value = table ? table->Find(key) : nullptr;
  return value ? *value : std::string();
}

bool ApiParameter::IsExist(std::string_view key) {
  const auto* table = ServiceLocator::TryGet<ApiParameterTable>();
  return table && table->Find(key);
}

std::string ApiParameter::GetKeyAndValue(std::string_view key) { return std::string(key) + "=" + GetValue(key); }

void ApiParameter::Clear() {
  if (auto* table = ServiceLocator::TryGet<ApiParameterTable>()) table->Clear();
}

}  // namespace hv
